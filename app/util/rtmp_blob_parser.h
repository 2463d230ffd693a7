#pragma once

#include <QString>

#include <optional>

namespace vlm::app {

// The server URL and stream key found in a pasted stream setup; the key may be empty.
struct RtmpSetup {
    QString serverUrl;
    QString streamKey;

    bool operator==(const RtmpSetup&) const = default;
};

// Finds the first rtmp:// or rtmps:// URL in text pasted from a streaming service and the
// stream key beside it (or at the end of the URL's path). None when there is no RTMP URL.
std::optional<RtmpSetup> parseRtmpBlob(const QString& text);

// Whether a word can be a stream key. An address is never one: a backup server's URL
// pasted beside the key must not be taken for it.
bool looksLikeKey(const QString& text);

}  // namespace vlm::app
