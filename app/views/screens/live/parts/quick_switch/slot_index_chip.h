#pragma once

#include <QWidget>

namespace vlm::app {

// "CAM n" on a quick slot's picture, with a desktop icon for this device's camera; it ignores
// presses.
class SlotIndexChip : public QWidget {
    Q_OBJECT
public:
    explicit SlotIndexChip(QWidget* parent = nullptr);

    void setSlot(int index, bool isLocal);
    QString text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    bool _isLocal = false;
};

}  // namespace vlm::app
