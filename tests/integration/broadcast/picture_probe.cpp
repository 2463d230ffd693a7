/*
 * Decodes recordings with ffprobe and ffmpeg through runTool to inspect their streams and pixels
 * in tests. probeStream parses ffprobe's key=value stream fields; pixelPerPicture crops every
 * frame to one pixel and reads raw RGB bytes; pictureAt decodes one whole frame into an
 * RgbPicture, which indexes its pixels row by row; isNear compares colours channel by channel
 * within a tolerance. Each decoder returns empty when its tool fails or the output does not have
 * the expected size.
 */
#include "picture_probe.h"
#include "tool_run.h"

#include <cstdlib>

namespace vlm::test {

namespace {

// Decoding a whole recording can take long on a loaded machine.
constexpr int kPictureToolTimeoutMs = 120000;

}  // namespace

std::optional<StreamInfo> probeStream(const QString& path, const QString& selector)
{
    const std::optional<QByteArray> output = runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), selector,
         QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,width,height,start_time,sample_rate,channels"),
         QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), path},
        kPictureToolTimeoutMs);
    if (!output)
        return std::nullopt;
    StreamInfo info;
    for (const QByteArray& line : output->split('\n')) {
        // Splits at the first '=' so a value that holds '=' stays whole; lines without one are
        // skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        // Unknown keys are ignored, and fields not printed keep their zero defaults: probing "v:0"
        // leaves sampleRate and channels at 0.
        if (key == "codec_name")
            info.codecName = QString::fromUtf8(value);
        else if (key == "width")
            info.width = value.toInt();
        else if (key == "height")
            info.height = value.toInt();
        else if (key == "start_time")
            info.startSeconds = value.toDouble();
        else if (key == "sample_rate")
            info.sampleRate = value.toInt();
        else if (key == "channels")
            info.channels = value.toInt();
    }
    // An empty codec means the selector matched no stream.
    if (info.codecName.isEmpty())
        return std::nullopt;
    return info;
}

std::optional<std::vector<Rgb>> pixelPerPicture(const QString& path, int x, int y)
{
    // crop=1:1:x:y keeps one pixel per frame, so the rgb24 raw output is three bytes per decoded
    // picture: 100 frames give 300 bytes.
    const std::optional<QByteArray> output = runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-map"),
         QStringLiteral("0:v:0"), QStringLiteral("-vf"), QStringLiteral("format=rgb24,crop=1:1:%1:%2").arg(x).arg(y),
         QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
         QStringLiteral("-")},
        kPictureToolTimeoutMs);
    // No output, or a length that is not a multiple of 3, cannot be whole pixels and gives empty.
    if (!output || output->isEmpty() || output->size() % 3 != 0)
        return std::nullopt;
    std::vector<Rgb> colours;
    for (qsizetype index = 0; index < output->size(); index += 3) {
        // at returns char, which may be signed; the cast to unsigned char turns bytes above 127
        // into 128..255 rather than negative values.
        colours.push_back({static_cast<unsigned char>(output->at(index)),
                           static_cast<unsigned char>(output->at(index + 1)),
                           static_cast<unsigned char>(output->at(index + 2))});
    }
    return colours;
}

Rgb RgbPicture::at(int x, int y) const
{
    // Row-major with 3 bytes per pixel: for width 1280, pixel (2,1) starts at (1 × 1280 + 2) × 3 =
    // 3846. x and y must lie inside the picture, as the offset is not range-checked.
    const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
    return {bytes[offset], bytes[offset + 1], bytes[offset + 2]};
}

std::optional<RgbPicture> pictureAt(const QString& path, double seconds, int width, int height)
{
    // "-ss" before "-i" seeks the input, and "-frames:v 1" keeps a single frame; nothing is
    // scaled, so width and height must equal the stream's own size.
    const std::optional<QByteArray> output = runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QString::number(seconds),
         QStringLiteral("-i"), path, QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
         QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")},
        kPictureToolTimeoutMs);
    // A 1280x720 picture needs exactly 2,764,800 bytes; a wrong size or a missing frame gives
    // empty.
    if (!output || output->size() != static_cast<qsizetype>(width) * height * 3)
        return std::nullopt;
    return RgbPicture{width, height, std::vector<unsigned char>(output->begin(), output->end())};
}

bool isNear(const Rgb& colour, const Rgb& expected, int tolerance)
{
    // Every channel must be within tolerance: (100,100,100) against (108,92,100) passes at 8,
    // while 109 in any channel fails.
    for (std::size_t channel = 0; channel < colour.size(); ++channel) {
        // Rgb holds ints, so the difference of two channel values cannot wrap.
        if (std::abs(colour[channel] - expected[channel]) > tolerance)
            return false;
    }
    return true;
}

}  // namespace vlm::test
