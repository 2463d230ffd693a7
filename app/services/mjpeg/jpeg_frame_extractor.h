#pragma once

#include <QByteArray>
#include <QList>

namespace vlm::app {

// Cuts complete JPEG pictures (start marker FF D8 through end marker FF D9) out of a byte
// stream that arrives in chunks of any size; whatever lies between pictures (multipart
// boundaries, part headers) falls away. The bytes kept while waiting for an end marker are
// capped: past the cap they are dropped and the caller is told, so a stream without end
// markers cannot grow memory without bound. What lies between two pictures is a part's head,
// at most 8 KiB as a request head to our server: a stream of header lines without end is
// told to the caller the same way.
class JpegFrameExtractor {
public:
    static constexpr qsizetype kDefaultCapBytes = 8 * 1024 * 1024;
    static constexpr qsizetype kMaxPartHeadBytes = 8 * 1024;

    explicit JpegFrameExtractor(qsizetype capBytes = kDefaultCapBytes) : _capBytes(capBytes) {}

    // The pictures completed by this chunk, in stream order.
    QList<QByteArray> addChunk(const QByteArray& chunk);
    void reset()
    {
        _buffer.clear();
        _endSearchFrom = 0;
        _partHeadBytes = 0;
        _overflowed = false;
    }
    // Whether the last chunk pushed the unfinished picture past the cap (its bytes were dropped),
    // or the bytes since the last picture past kMaxPartHeadBytes.
    bool overflowed() const { return _overflowed; }
    qsizetype bufferedBytes() const { return _buffer.size(); }

private:
    static qsizetype _indexOfPair(const QByteArray& bytes, char first, char second, qsizetype from);
    // Counts bytes that fell away before a picture began.
    void _skipped(qsizetype bytes);

    qsizetype _capBytes;
    QByteArray _buffer;
    qsizetype _endSearchFrom = 0;
    // Since the last complete picture, or the start.
    qsizetype _partHeadBytes = 0;
    bool _overflowed = false;
};

}  // namespace vlm::app
