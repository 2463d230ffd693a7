#pragma once

#include <QLabel>

namespace vlm::app {

// A small square-cornered tag: the label in its colour on a 12 % tint of it.
class MiniTag : public QLabel {
    Q_OBJECT
public:
    MiniTag(const QString& label, QRgb color, QWidget* parent = nullptr);

    void setValues(const QString& label, QRgb color);
    QRgb color() const { return _color; }

private:
    QRgb _color = 0;
};

}  // namespace vlm::app
