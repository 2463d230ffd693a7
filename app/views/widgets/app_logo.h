#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace vlm::app {

// The rounded application icon, from the one picture that the window and tray also show.
class AppLogo : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kResource = ":/assets/icon/app_icon.png";

    explicit AppLogo(qreal size, bool shadow, QWidget* parent = nullptr);

    qreal logoSize() const;
    bool hasShadow() const;

    // Draws the logo as a square of `size` at `topLeft`; splash and brand share it.
    static void paint(QPainter& painter, const QPointF& topLeft, qreal size, bool shadow, qreal devicePixelRatio);
    // The icon decoded at round(devicePixelRatio * size) pixels wide; cached per width.
    static QImage picture(qreal size, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QImage _dropShadow(qreal size, qreal devicePixelRatio);

    qreal _size = 0;
    bool _shadow = false;
};

}  // namespace vlm::app
