/*
 * Cuts pictures out of a growing buffer by finding FF D8 and the first FF D9 after it, then
 * dropping everything up to that end marker. _endSearchFrom remembers where a fruitless end search
 * stopped, so the next chunk does not scan those bytes again. _partHeadBytes counts the bytes
 * dropped between pictures, and _skipped raises _overflowed when they pass the limit.
 */
#include "services/mjpeg/jpeg_frame_extractor.h"

#include <algorithm>

namespace vlm::app {

qsizetype JpegFrameExtractor::_indexOfPair(const QByteArray& bytes, char first, char second, qsizetype from)
{
    const char pair[2] = {first, second};
    return bytes.indexOf(QByteArrayView(pair, 2), from);
}

void JpegFrameExtractor::_skipped(qsizetype bytes)
{
    _partHeadBytes += bytes;
    // Past the limit the whole state is reset, just as when the buffer cap is hit.
    if (_partHeadBytes > kMaxPartHeadBytes) {
        _buffer.clear();
        _endSearchFrom = 0;
        _partHeadBytes = 0;
        _overflowed = true;
    }
}

QList<QByteArray> JpegFrameExtractor::addChunk(const QByteArray& chunk)
{
    _overflowed = false;
    _buffer.append(chunk);
    QList<QByteArray> frames;
    while (!_overflowed) {
        const qsizetype start = _indexOfPair(_buffer, char(0xFF), char(0xD8), 0);
        if (start < 0)
            break;
        // The end search starts after the start marker's two bytes. The saved position is used
        // only when the picture starts at offset 0, because it was measured on a buffer already
        // trimmed to a start marker.
        const qsizetype end =
            _indexOfPair(_buffer, char(0xFF), char(0xD9), std::max(start + 2, start == 0 ? _endSearchFrom : 0));
        if (end < 0) {
            if (start > 0) {
                _buffer.remove(0, start);
                _skipped(start);
            }
            // The bytes up to here hold no end marker; the next chunk need not search them again.
            _endSearchFrom = std::max<qsizetype>(0, _buffer.size() - 1);
            // The unfinished picture is dropped once it exceeds _capBytes.
            if (_buffer.size() > _capBytes) {
                _buffer.clear();
                _endSearchFrom = 0;
                _overflowed = true;
            }
            return frames;
        }
        _skipped(start);
        if (_overflowed)
            return frames;
        _endSearchFrom = 0;
        _partHeadBytes = 0;
        // The picture includes its end marker: with start 10 and end 500 it is 492 bytes long.
        frames.append(_buffer.mid(start, end + 2 - start));
        _buffer.remove(0, end + 2);
    }
    if (_overflowed)
        return frames;
    // A lone trailing FF may be the first half of a start marker split across chunks.
    _endSearchFrom = 0;
    // A lone trailing FF is kept and not counted as skipped.
    const bool keepsHalfMarker = !_buffer.isEmpty() && _buffer.back() == char(0xFF);
    _skipped(_buffer.size() - (keepsHalfMarker ? 1 : 0));
    _buffer = keepsHalfMarker ? QByteArray(1, char(0xFF)) : QByteArray();
    return frames;
}

}  // namespace vlm::app
