#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlm {

// Writes a 16-bit PCM WAV file: a 44-byte header, then the interleaved samples. The file is
// always created new, so an existing file is never emptied. A failed write is reported and
// leaves the writer failed: the file is cut back to its last whole frame on disk and
// finalize() gives it a header that matches those samples.
class WavWriter {
public:
    static constexpr std::size_t headerSize = 44;

    WavWriter() = default;
    ~WavWriter();

    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates the file (never one that exists) and writes the header with both sizes 0.
    bool open(const QString& path, std::uint32_t sampleRate, std::uint16_t channels);
    // Appends count samples. False when the writer is not open or the file refused them.
    bool write(const std::int16_t* samples, std::size_t count);
    // Hands every buffered sample to the file and patches both sizes.
    bool refreshHeader();
    // Refreshes the header and closes the file; false when any step failed.
    bool finalize();

    bool isOpen() const { return _descriptor >= 0; }
    bool hasFailed() const { return _errorNumber != 0; }
    // The errno of the first failure of open or of a write (0 when none).
    int errorNumber() const { return _errorNumber; }
    QString errorText() const;
    // Sample bytes accepted since open (after a failure: those that reached the file).
    std::uint64_t dataBytes() const { return _fileDataBytes + _buffer.size(); }

    // The header for dataBytes of samples; the two size fields stop at 0xFFFFFFFF.
    static std::array<std::uint8_t, headerSize> header(std::uint64_t dataBytes,
                                                       std::uint32_t sampleRate,
                                                       std::uint16_t channels);

private:
    bool _flushBuffer();
    bool _writeHeader();
    void _fail(int errorNumber);
    void _closeDescriptor();

    int _descriptor = -1;
    int _errorNumber = 0;
    // Sample bytes that the file has taken so far (the rest waits in the buffer).
    std::uint64_t _fileDataBytes = 0;
    // False until the first refresh: the RIFF size of a new file is 0, not 36.
    bool _hasSizes = false;
    std::uint32_t _sampleRate = 0;
    std::uint16_t _channels = 0;
    std::vector<std::uint8_t> _buffer;
};

}  // namespace vlm
