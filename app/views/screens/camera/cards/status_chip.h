#pragma once

#include <QLabel>

namespace vlm::app {

// A pill-shaped status label: extra-bold small text in its colour on a 12 % tint of it.
class StatusChip : public QLabel {
    Q_OBJECT
public:
    StatusChip(const QString& label, QRgb color, QWidget* parent = nullptr);

    void setValues(const QString& label, QRgb color);
    QRgb color() const { return _color; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyStyle();

    QRgb _color = 0;
};

}  // namespace vlm::app
