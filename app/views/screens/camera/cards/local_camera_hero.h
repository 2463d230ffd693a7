#pragma once

#include "models/camera/local_camera_source.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vlm::app {

class ElidedLabel;
class MiniTag;

// The active camera shown large: a tinted thumbnail with an "Active" tag, the name, the
// device id or address line, its kind and format tags, and an edit button.
class LocalCameraHero : public QFrame {
    Q_OBJECT
public:
    explicit LocalCameraHero(QWidget* parent = nullptr);

    void setCamera(const LocalCameraSource& camera);
    const LocalCameraSource& camera() const { return _camera; }

    ElidedLabel* name() const { return _name; }
    ElidedLabel* detail() const { return _detail; }
    MiniTag* noUrlTag() const { return _noUrlTag; }
    QToolButton* editButton() const { return _edit; }

signals:
    void editRequested();

private:
    LocalCameraSource _camera;
    QLabel* _thumbnailIcon = nullptr;
    ElidedLabel* _name = nullptr;
    ElidedLabel* _detail = nullptr;
    MiniTag* _kindTag = nullptr;
    MiniTag* _formatTag = nullptr;
    MiniTag* _noUrlTag = nullptr;
    QToolButton* _edit = nullptr;
};

}  // namespace vlm::app
