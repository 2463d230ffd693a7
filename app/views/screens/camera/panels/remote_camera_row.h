#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace vlm::app {

class ElidedLabel;
class StatusChip;
struct LocalCameraSource;

// One camera of a paired node: a radio mark, its name and source line, and "Active" on the
// node's active camera. Clicking it makes it the node's active camera while that is allowed.
class RemoteCameraRow : public QWidget {
    Q_OBJECT
public:
    explicit RemoteCameraRow(QWidget* parent = nullptr);
    // An empty onSelect disables the row.
    void setValues(const LocalCameraSource& camera, bool isActive, std::function<void()> onSelect);
    QToolButton* radioButton() const { return _radio; }
    bool canSelect() const { return bool(_onSelect); }
    QString name() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onSelect;
    QToolButton* _radio;
    ElidedLabel* _name;
    ElidedLabel* _subtitle;
    StatusChip* _chip;
};

}  // namespace vlm::app
