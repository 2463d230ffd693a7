#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vlm::test {

// One stream of a media file as ffprobe reads it; empty when it cannot.
struct StreamInfo {
    QString codecName;
    int width = 0;
    int height = 0;
    double startSeconds = 0.0;
    // Audio streams only.
    int sampleRate = 0;
    int channels = 0;
};
// selector: "v:0" or "a:0".
std::optional<StreamInfo> probeStream(const QString& path, const QString& selector);

using Rgb = std::array<int, 3>;

// The colour of one pixel of every decoded picture, in order; empty when decoding fails.
std::optional<std::vector<Rgb>> pixelPerPicture(const QString& path, int x, int y);

// The whole picture at the given time as rows of RGB pixels; empty when decoding fails.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
    Rgb at(int x, int y) const;
};
std::optional<RgbPicture> pictureAt(const QString& path, double seconds, int width, int height);

bool isNear(const Rgb& colour, const Rgb& expected, int tolerance = 8);

}  // namespace vlm::test
