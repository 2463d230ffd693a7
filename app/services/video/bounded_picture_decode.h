#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vlm::app {

// Reads a picture's header before its pixels: one wider or taller than kMaxSide or with more than
// kMaxPixels is refused before anything is decoded, and none is decoded larger than the box it has
// to cover. A null image means the picture is missing, unreadable or refused.
struct BoundedPictureDecode {
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 40'000'000;

    // Whether a picture whose header claims this size may be decoded at all.
    static bool isAllowedSize(QSize size);

    static QImage fromFile(const QString& path, QSize cover);
    static QImage fromBytes(const QByteArray& bytes, QSize cover);
};

// The smallest size of the source's shape that covers the box, never larger than the source.
// An empty box asks for the source's own size.
QSize coverSize(QSize source, QSize box);

}  // namespace vlm::app
