#pragma once

#include "models/camera/local_camera_source.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vlm::app {

class ElidedLabel;
class MiniTag;
class PopupMenu;

// One camera of the card: a kind tile, the name with an "Active" tag when active, the
// subtitle, and a menu ("Active", "Edit camera", "Remove camera"). A click elsewhere on the
// row asks to select it. It changes nothing itself.
class LocalCameraRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMenuItemHeight = 48;

    explicit LocalCameraRow(QWidget* parent = nullptr);

    void setValues(const LocalCameraSource& camera, bool isActive);
    const LocalCameraSource& camera() const { return _camera; }
    bool isActive() const { return _isActive; }

    ElidedLabel* name() const { return _name; }
    ElidedLabel* subtitle() const { return _subtitle; }
    MiniTag* activeTag() const { return _activeTag; }
    QToolButton* menuButton() const { return _menuButton; }
    // The menu as it opens; built on each opening.
    PopupMenu* menu() const { return _menu; }
    void openMenu();

signals:
    void selectRequested();
    void editRequested();
    void removeRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _applyLook();

    LocalCameraSource _camera;
    bool _isActive = false;
    bool _hasValues = false;
    QLabel* _tile = nullptr;
    ElidedLabel* _name = nullptr;
    MiniTag* _activeTag = nullptr;
    ElidedLabel* _subtitle = nullptr;
    QToolButton* _menuButton = nullptr;
    PopupMenu* _menu = nullptr;
};

}  // namespace vlm::app
