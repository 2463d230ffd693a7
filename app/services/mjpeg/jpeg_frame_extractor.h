#pragma once

#include <QByteArray>
#include <QList>

namespace vlm::app {

// Cuts complete JPEG pictures (start marker FF D8 through end marker FF D9) out of a byte
// stream that arrives in chunks of any size; whatever lies between pictures (multipart
// boundaries, part headers) falls away. The bytes kept while waiting for an end marker are
// capped: past the cap they are dropped and the caller is told, so a stream without end
// markers cannot grow memory without bound.
class JpegFrameExtractor {
public:
    static constexpr qsizetype kDefaultCapBytes = 8 * 1024 * 1024;

    explicit JpegFrameExtractor(qsizetype capBytes = kDefaultCapBytes) : _capBytes(capBytes) {}

    // The pictures completed by this chunk, in stream order.
    QList<QByteArray> addChunk(const QByteArray& chunk);
    void reset()
    {
        _buffer.clear();
        _endSearchFrom = 0;
        _overflowed = false;
    }
    // Whether the last chunk pushed the unfinished picture past the cap (its bytes were dropped).
    bool overflowed() const { return _overflowed; }
    qsizetype bufferedBytes() const { return _buffer.size(); }

private:
    static qsizetype _indexOfPair(const QByteArray& bytes, char first, char second, qsizetype from);

    qsizetype _capBytes;
    QByteArray _buffer;
    qsizetype _endSearchFrom = 0;
    bool _overflowed = false;
};

}  // namespace vlm::app
