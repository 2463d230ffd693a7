/*
 * Classifies a stream address from its scheme and from words in its lower-cased path and query, so
 * every caller gets the same kind for the same text. No network access is made.
 */
#include "models/camera/local_camera_stream_profile.h"

#include "models/camera/camera_text.h"
#include "models/camera/uri.h"

#include <algorithm>

namespace vlm::app {

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool isOneOf(std::string_view text, const std::vector<std::string_view>& members)
{
    return std::find(members.begin(), members.end(), text) != members.end();
}

}  // namespace

LocalCameraStreamProfile LocalCameraStreamProfile::fromUrl(std::string_view text)
{
    static const std::vector<std::string_view> kUnsupportedSchemes = {"rtsp", "rtsps", "srt", "webrtc"};
    static const std::vector<std::string_view> kMotionJpegExtensions = {".mjpg", ".mjpeg"};
    static const std::vector<std::string_view> kImageExtensions = {".jpg", ".jpeg", ".png", ".gif", ".bmp"};
    static const std::vector<std::string_view> kVideoExtensions
        = {".m3u8", ".flv", ".mp4", ".mov", ".mkv", ".ts", ".avi", ".mpg", ".mpeg"};

    const std::string url = trimmed(text);
    if (url.empty())
        return {LocalCameraStreamKind::empty, ""};
    const auto uri = Uri::parse(url);
    // Text the Uri parser rejects, or text with no scheme, is invalid but keeps the trimmed
    // address.
    if (!uri || uri->scheme.empty())
        return {LocalCameraStreamKind::invalid, url};
    const std::string scheme = asciiLower(uri->scheme);
    if (isOneOf(scheme, kUnsupportedSchemes))
        return {LocalCameraStreamKind::unsupportedProtocol, url};

    const std::string path = asciiLower(uri->path);
    const std::string query = asciiLower(uri->query.value_or(""));
    // Motion JPEG is tested before still images, so "/image.mjpg" counts as motionJpeg even though
    // its path contains "image".
    if (_hasAnyExtension(path, kMotionJpegExtensions) || contains(path, "mjpeg") || contains(path, "mjpg")
        || contains(query, "mjpeg"))
        return {LocalCameraStreamKind::motionJpeg, url};
    if (_hasAnyExtension(path, kImageExtensions) || contains(path, "snapshot") || contains(path, "image")
        || contains(query, "snapshot"))
        return {LocalCameraStreamKind::snapshot, url};
    if (scheme == "http" || scheme == "https" || _hasAnyExtension(path, kVideoExtensions) || !uri->host.empty())
        return {LocalCameraStreamKind::video, url};
    return {LocalCameraStreamKind::invalid, url};
}

bool LocalCameraStreamProfile::_hasAnyExtension(std::string_view path, const std::vector<std::string_view>& extensions)
{
    return std::any_of(extensions.begin(), extensions.end(), [path](std::string_view extension) {
        // The size guard keeps substr in range for paths shorter than the extension.
        return extension.size() <= path.size() && path.substr(path.size() - extension.size()) == extension;
    });
}

}  // namespace vlm::app
