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

protected:
    MiniTag(const QString& label, QRgb color, int weight, const QString& objectName, QWidget* parent);
    // The corner radius for the height the layout gave.
    virtual int cornerRadius() const { return 4; }
    void applyStyle();

private:
    QRgb _color = 0;
};

}  // namespace vlm::app
