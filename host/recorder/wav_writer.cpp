/*
 * Writes 16-bit PCM WAV files through a raw descriptor. open creates a new file exclusively and
 * writes a header with zero sizes. write copies little-endian samples into a 64 KiB buffer that is
 * flushed whenever it fills. refreshHeader flushes and rewrites the header with the sizes so far,
 * and finalize refreshes and closes. After a write error, _fail trims the file to whole frames and
 * patches the header, and each later write or refresh returns false.
 */
#include "wav_writer.h"

#include "platform/whole_write.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <span>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace vlm {

namespace {

constexpr std::size_t bufferCapacity = 64 * 1024;
constexpr std::uint64_t largestSize = 0xFFFFFFFFu;

void putText(std::uint8_t* target, const char (&text)[5])
{
    std::memcpy(target, text, 4);
}

void putUint16(std::uint8_t* target, std::uint16_t value)
{
    target[0] = static_cast<std::uint8_t>(value & 0xFF);
    target[1] = static_cast<std::uint8_t>(value >> 8);
}

void putUint32(std::uint8_t* target, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index) {
        target[index] = static_cast<std::uint8_t>((value >> (8 * index)) & 0xFF);
    }
}

}  // namespace

WavWriter::~WavWriter()
{
    if (isOpen()) {
        finalize();
    }
}

std::array<std::uint8_t, WavWriter::headerSize> WavWriter::header(std::uint64_t dataBytes,
                                                                  std::uint32_t sampleRate,
                                                                  std::uint16_t channels)
{
    std::array<std::uint8_t, headerSize> bytes{};
    // The RIFF size counts the 36 header bytes after that field plus the data, so 1000 data bytes
    // give 1036. Past the 32-bit range both sizes clamp to the maximum instead of wrapping.
    const std::uint64_t riffSize = dataBytes <= largestSize - 36 ? dataBytes + 36 : largestSize;
    const std::uint64_t dataSize = std::min(dataBytes, largestSize);
    putText(bytes.data(), "RIFF");
    putUint32(bytes.data() + 4, static_cast<std::uint32_t>(riffSize));
    putText(bytes.data() + 8, "WAVE");
    putText(bytes.data() + 12, "fmt ");
    // The format chunk is 16 bytes of integer PCM, format 1. The byte rate is rate × channels × 2
    // and the block align is channels × 2, so 48000 Hz stereo gives 192000 and 4.
    putUint32(bytes.data() + 16, 16);
    putUint16(bytes.data() + 20, 1);
    putUint16(bytes.data() + 22, channels);
    putUint32(bytes.data() + 24, sampleRate);
    putUint32(bytes.data() + 28, static_cast<std::uint32_t>(std::uint64_t{sampleRate} * channels * 2));
    putUint16(bytes.data() + 32, static_cast<std::uint16_t>(channels * 2));
    putUint16(bytes.data() + 34, 16);
    putText(bytes.data() + 36, "data");
    putUint32(bytes.data() + 40, static_cast<std::uint32_t>(dataSize));
    return bytes;
}

bool WavWriter::open(const QString& path, std::uint32_t sampleRate, std::uint16_t channels)
{
    // Opening a writer that is already open fails without touching its error or its file.
    if (isOpen()) {
        return false;
    }
    // Reset before validation, so a failed open reports only its own error.
    _errorNumber = 0;
    _fileDataBytes = 0;
    _hasSizes = false;
    _buffer.clear();
    // The byte rate and block align must fit their header fields.
    const std::uint64_t byteRate = std::uint64_t{sampleRate} * channels * 2;
    // Keeping channels at 0x7FFF or below keeps channels × 2 inside the 16-bit block-align field.
    if (sampleRate == 0 || channels == 0 || byteRate > largestSize || channels > 0x7FFF) {
        _errorNumber = EINVAL;
        return false;
    }
    _sampleRate = sampleRate;
    _channels = channels;

    const QByteArray encodedPath = QFile::encodeName(path);
    // O_EXCL: an earlier recording or a user's file of the same name is never emptied.
    _descriptor = ::open(encodedPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (_descriptor < 0) {
        _errorNumber = errno;
        return false;
    }
    // The header goes in by position, so the samples start after it explicitly.
    if (!_writeHeader() || ::lseek(_descriptor, static_cast<off_t>(headerSize), SEEK_SET) < 0) {
        _errorNumber = errno;
        _closeDescriptor();
        ::unlink(encodedPath.constData());
        return false;
    }
    _buffer.reserve(bufferCapacity);
    return true;
}

bool WavWriter::write(const std::int16_t* samples, std::size_t count)
{
    if (!isOpen() || hasFailed()) {
        return false;
    }
    // Null or empty input counts as a success that writes nothing.
    if (samples == nullptr || count == 0) {
        return true;
    }
    std::size_t done = 0;
    while (done < count) {
        // room counts the two-byte samples the buffer still holds, so a piece fills it at most to
        // capacity, and a full buffer is flushed before the next piece.
        const std::size_t room = (bufferCapacity - _buffer.size()) / 2;
        const std::size_t piece = std::min(room, count - done);
        const std::size_t start = _buffer.size();
        _buffer.resize(start + piece * 2);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(_buffer.data() + start, samples + done, piece * 2);
        } else {
            for (std::size_t index = 0; index < piece; ++index) {
                putUint16(_buffer.data() + start + index * 2, static_cast<std::uint16_t>(samples[done + index]));
            }
        }
        done += piece;
        // A failed flush has already trimmed and patched the file through _fail, and the samples
        // not yet copied are dropped.
        if (_buffer.size() == bufferCapacity && !_flushBuffer()) {
            return false;
        }
    }
    return true;
}

bool WavWriter::refreshHeader()
{
    if (!isOpen() || hasFailed() || !_flushBuffer()) {
        return false;
    }
    // From the first refresh on, the header carries real sizes instead of zeros.
    _hasSizes = true;
    if (!_writeHeader()) {
        _fail(errno);
        return false;
    }
    return true;
}

bool WavWriter::finalize()
{
    if (!isOpen()) {
        return false;
    }
    // A writer that already failed skips the refresh, since _fail patched its header, and reports
    // false; the descriptor is still closed.
    bool isComplete = refreshHeader();
    if (::close(_descriptor) != 0) {
        // A close error is stored only when no earlier error exists, so errorText names the first
        // failure.
        if (!hasFailed()) {
            _errorNumber = errno;
        }
        isComplete = false;
    }
    _descriptor = -1;
    _buffer.clear();
    // This gives back the buffer's reserved capacity between recordings.
    _buffer.shrink_to_fit();
    return isComplete;
}

QString WavWriter::errorText() const
{
    if (_errorNumber == 0) {
        return {};
    }
    // generic_category turns the errno value into the standard library's message text.
    return QString::fromStdString(std::error_code(_errorNumber, std::generic_category()).message());
}

bool WavWriter::_flushBuffer()
{
    const WholeWrite result = writeWhole(_descriptor, std::as_bytes(std::span(_buffer)));
    // Bytes that reached the disk are counted even when the write stops part way, so _fail can
    // trim the file to them.
    _fileDataBytes += result.written;
    if (!result.isComplete()) {
        _fail(result.error);
        return false;
    }
    _buffer.clear();
    return true;
}

bool WavWriter::_writeHeader()
{
    auto bytes = header(_fileDataBytes, _sampleRate, _channels);
    if (!_hasSizes) {
        // A new file says "no size yet" in both fields until its first refresh.
        std::fill(bytes.begin() + 4, bytes.begin() + 8, std::uint8_t{0});
    }
    const WholeWrite result = writeWholeAt(_descriptor, std::as_bytes(std::span(bytes)), 0);
    if (!result.isComplete()) {
        // errno carries the write's error to callers that read it, as open and refreshHeader do.
        errno = result.error;
        return false;
    }
    return true;
}

void WavWriter::_fail(int errorNumber)
{
    _errorNumber = errorNumber;
    _buffer.clear();
    // Keep the file playable: drop a partly written frame and make the header match what
    // reached the disk. Shrinking and patching in place need no new space on a full disk.
    const std::uint64_t blockAlign = std::uint64_t{_channels} * 2;
    // For example, stereo data (block align 4) with 4103 bytes on disk is trimmed to 4100,
    // dropping the partial frame.
    const std::uint64_t wholeFrames = _fileDataBytes - _fileDataBytes % blockAlign;
    // If truncation fails, _fileDataBytes keeps the full byte count, and the header states that
    // count.
    if (::ftruncate(_descriptor, static_cast<off_t>(headerSize + wholeFrames)) == 0) {
        _fileDataBytes = wholeFrames;
    }
    _hasSizes = true;
    // The result is ignored because the first error already stands in _errorNumber.
    _writeHeader();
}

void WavWriter::_closeDescriptor()
{
    ::close(_descriptor);
    _descriptor = -1;
}

}  // namespace vlm
