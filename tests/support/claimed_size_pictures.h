#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <cstdint>

namespace vlm::test {

// Small, well-formed pictures whose headers claim another size: a decoder that trusts the header
// allocates for the claimed size (gigabytes for a progressive JPEG) from a file of a few kilobytes.
namespace claimed_size {

inline QByteArray encoded(const char* format, bool isProgressive)
{
    QImage picture(QSize(64, 64), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(isProgressive);
    return writer.write(picture) ? bytes : QByteArray();
}

inline void putBigEndian(QByteArray& bytes, qsizetype at, std::uint32_t value, int width)
{
    for (int index = 0; index < width; ++index)
        bytes[at + index] = char((value >> (8 * (width - 1 - index))) & 0xff);
}

// Rewrites the frame header (baseline or progressive); empty when there is none.
inline QByteArray jpeg(QSize claimed, bool isProgressive)
{
    QByteArray bytes = encoded("jpeg", isProgressive);
    const auto at = [&](qsizetype index) { return std::uint8_t(bytes.at(index)); };
    qsizetype position = 2;
    while (position + 9 < bytes.size() && at(position) == 0xff) {
        const std::uint8_t marker = at(position + 1);
        if (marker == 0xc0 || marker == 0xc2) {
            putBigEndian(bytes, position + 5, std::uint32_t(claimed.height()), 2);
            putBigEndian(bytes, position + 7, std::uint32_t(claimed.width()), 2);
            return bytes;
        }
        position += 2 + ((qsizetype(at(position + 2)) << 8) | at(position + 3));
    }
    return {};
}

inline std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Rewrites the image header and its checksum, so that the claim passes the reader's checks.
inline QByteArray png(QSize claimed)
{
    QByteArray bytes = encoded("png", false);
    constexpr qsizetype kHeaderType = 12;
    constexpr qsizetype kHeaderChunk = 17;
    if (bytes.size() < kHeaderType + kHeaderChunk + 4 || bytes.mid(kHeaderType, 4) != "IHDR")
        return {};
    putBigEndian(bytes, kHeaderType + 4, std::uint32_t(claimed.width()), 4);
    putBigEndian(bytes, kHeaderType + 8, std::uint32_t(claimed.height()), 4);
    putBigEndian(bytes, kHeaderType + kHeaderChunk, crc32(bytes.mid(kHeaderType, kHeaderChunk)), 4);
    return bytes;
}

// A real picture of that size, for the cases that must still show.
inline QByteArray realJpeg(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, "jpeg") ? bytes : QByteArray();
}

}  // namespace claimed_size

}  // namespace vlm::test
