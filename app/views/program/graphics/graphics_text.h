#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace vlm::app {

// A blurred copy of the text under it.
struct SoftShadow {
    QColor color;
    qreal dy = 1;
    qreal blur = 4;
};

// Texts of the program graphics, measured and drawn from their top-left corner.
class GraphicsText {
public:
    static const SoftShadow& captionShadow();
    static const SoftShadow& socialShadow();

    // The role's face with its size, at `weight` and `letterSpacing`.
    static QFont face(int pixelSize, int weight, qreal letterSpacing = 0);
    static qreal width(const QFont& font, const QString& text);
    static qreal height(const QFont& font);
    // `text` cut with an ellipsis to at most `maxWidth`.
    static QString elided(const QFont& font, const QString& text, qreal maxWidth);
    static void draw(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font, const QColor& color,
                     const SoftShadow* shadow = nullptr);
    // `paint` draws into `area` twice: blurred and tinted as the shadow, then itself on top.
    static void withShadow(QPainter& painter, const QRectF& area, const SoftShadow& shadow,
                           const std::function<void(QPainter&)>& paint);

    // Digits in cells of one fixed advance, so a counting clock never shifts sideways.
    static qreal tabularWidth(const QFont& font, const QString& text);
    static void drawTabular(QPainter& painter, QPointF topLeft, const QString& text, const QFont& font,
                            const QColor& color);
};

}  // namespace vlm::app
