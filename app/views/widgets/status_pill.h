#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace vlm::app {

// A rounded pill: a symbol and a bold one-line label in a colour, on a light tint of it.
// A label longer than the pill's widest text is shown elided.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    enum class Size { compact, regular, large };

    explicit StatusPill(Size size, QWidget* parent = nullptr);

    void setValues(const QPixmap& icon, const QString& label, QRgb color);
    void setMaximumTextWidth(int width);
    // The whole label, also when it is shown elided.
    QString text() const { return _text; }
    QRgb color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Size _size = Size::regular;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QString _text;
    int _maximumTextWidth = QWIDGETSIZE_MAX;
    QRgb _color = 0;
};

}  // namespace vlm::app
