/*
 * Decodes pictures from files or bytes through QImageReader, which reports the size from the
 * header; readBounded refuses oversized pictures and asks the reader to decode straight at the
 * cover size.
 */
#include "services/video/bounded_picture_decode.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

QImage readBounded(QImageReader& reader, QSize cover)
{
    const QSize size = reader.size();
    if (!BoundedPictureDecode::isAllowedSize(size))
        return {};
    const QSize scaled = coverSize(size, cover);
    if (scaled != size)
        reader.setScaledSize(scaled);
    QImage picture = reader.read();
    if (picture.isNull())
        return {};
    return picture;
}

}  // namespace

QSize coverSize(QSize source, QSize box)
{
    if (source.isEmpty() || box.isEmpty())
        return source;
    // Example: a 4000x3000 source and a 400x400 box give a scale of 0.1333, so 534x400; the min
    // with 1.0 keeps a small source from growing.
    const double scale = std::min(1.0, std::max(double(box.width()) / source.width(), double(box.height()) / source.height()));
    // The tiny subtraction keeps a product that floating point lands just above a whole number
    // from rounding up a pixel; each side stays at least 1.
    return QSize(std::max(1, int(std::ceil(source.width() * scale - 1e-9))),
                 std::max(1, int(std::ceil(source.height() * scale - 1e-9))));
}

bool BoundedPictureDecode::isAllowedSize(QSize size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= kMaxSide && size.height() <= kMaxSide &&
           qint64(size.width()) * size.height() <= kMaxPixels;
}

QImage BoundedPictureDecode::fromFile(const QString& path, QSize cover)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return readBounded(reader, cover);
}

QImage BoundedPictureDecode::fromBytes(const QByteArray& bytes, QSize cover)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return readBounded(reader, cover);
}

}  // namespace vlm::app
