#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>

class QPainter;

namespace vlm::app {

// Finished pictures of the graphics (captions, panels, text, scaled logos), rendered once per
// content, style and pixel scale and blitted on every frame. Shared by the monitor and the
// frame tap, which may render on another thread, so every call is locked.
class SpriteCache {
public:
    // A running show changes its graphics a few times a minute; the bound keeps a long session
    // of changing tickers, scores and clock faces from growing without end. The least recently
    // used sprites leave first, so what is on air stays.
    static constexpr qsizetype kMaxBytes = 96 * 1024 * 1024;

    // The picture stored under `key`, else `draw` called on a transparent image of
    // `logicalSize` x `scale` pixels (painter pre-scaled to logical units), stored and returned.
    static QImage fetch(const QString& key, QSizeF logicalSize, qreal scale,
                        const std::function<void(QPainter&)>& draw);
    // Copies a sprite made at the painter's device scale with its top-left corner at `topLeft`
    // (logical), one sprite pixel onto one device pixel. Any resampling would cost more than all
    // the drawing the sprite saves.
    static void blit(QPainter& painter, QPointF topLeft, const QImage& sprite);
    static void clear();
    // One key from the parts of a sprite's content and style; texts may hold any character.
    static QString keyOf(std::initializer_list<QString> parts);
};

// How many device pixels one logical unit of the painter covers (the tap draws 624 logical
// units onto 1280 pixels, about 2.05).
qreal deviceScaleOf(const QPainter& painter);

}  // namespace vlm::app
