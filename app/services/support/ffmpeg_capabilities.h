#pragma once

#include <QString>

namespace vlm::app {

// What the broadcast needs of the ffmpeg program, read from its listings.
class FfmpegCapabilities {
public:
    // The program the host runs: "ffmpeg" beside the executable, else in an absolute PATH
    // entry; only executable regular files count. Empty when there is none.
    static QString locate(const QString& executableDirectory, const QString& searchPath);
    // `-encoders` output: an audio encoder named "aac".
    static bool listsAacEncoder(const QString& encodersListing);
    // `-muxers` output: a muxer named "flv".
    static bool listsFlvMuxer(const QString& muxersListing);
};

}  // namespace vlm::app
