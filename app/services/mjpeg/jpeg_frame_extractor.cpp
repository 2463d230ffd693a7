#include "services/mjpeg/jpeg_frame_extractor.h"

#include <algorithm>

namespace vlm::app {

qsizetype JpegFrameExtractor::_indexOfPair(const QByteArray& bytes, char first, char second, qsizetype from)
{
    const char pair[2] = {first, second};
    return bytes.indexOf(QByteArrayView(pair, 2), from);
}

QList<QByteArray> JpegFrameExtractor::addChunk(const QByteArray& chunk)
{
    _overflowed = false;
    _buffer.append(chunk);
    QList<QByteArray> frames;
    while (true) {
        const qsizetype start = _indexOfPair(_buffer, char(0xFF), char(0xD8), 0);
        if (start < 0)
            break;
        const qsizetype end =
            _indexOfPair(_buffer, char(0xFF), char(0xD9), std::max(start + 2, start == 0 ? _endSearchFrom : 0));
        if (end < 0) {
            if (start > 0)
                _buffer.remove(0, start);
            // The bytes up to here hold no end marker; the next chunk need not search them again.
            _endSearchFrom = std::max<qsizetype>(0, _buffer.size() - 1);
            if (_buffer.size() > _capBytes) {
                _buffer.clear();
                _endSearchFrom = 0;
                _overflowed = true;
            }
            return frames;
        }
        _endSearchFrom = 0;
        frames.append(_buffer.mid(start, end + 2 - start));
        _buffer.remove(0, end + 2);
    }
    // A lone trailing FF may be the first half of a start marker split across chunks.
    _endSearchFrom = 0;
    if (!_buffer.isEmpty() && _buffer.back() == char(0xFF))
        _buffer = QByteArray(1, char(0xFF));
    else
        _buffer.clear();
    return frames;
}

}  // namespace vlm::app
