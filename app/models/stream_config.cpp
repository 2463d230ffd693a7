/*
 * Moves stream settings between the StreamConfig value and ordered JSON, and derives display
 * addresses from it. toJson writes every field, sampleRate included, with the codec spelled "FLAC"
 * or "AAC". fromJson starts from a default config, overlays each key it finds and stops at the
 * first key of the wrong type. connectUrl puts a non-default port after the host, and rtmpUrl
 * appends the stream key to that address.
 */
#include "models/stream_config.h"

#include <cmath>
#include <limits>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// Builds the shared error for a key of the wrong JSON type; for example, "port": "80" gives the
// message: "port" has the wrong type: string.
PayloadError wrongType(const char* key, const Json& value)
{
    return PayloadError{"BAD_JSON", std::string("\"") + key + "\" has the wrong type: " + value.type_name()};
}

// Absent and null read as the default; a value of another type fails the whole record.
bool readText(const Json& json, const char* key, QString& target, std::optional<PayloadError>& error)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_string()) {
        error = wrongType(key, *found);
        return false;
    }
    target = QString::fromStdString(found->get<std::string>());
    return true;
}

bool readInteger(const Json& json, const char* key, int& target, std::optional<PayloadError>& error)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_number()) {
        error = wrongType(key, *found);
        return false;
    }
    // Read as a double so both integer and fractional JSON numbers pass; a NaN or infinite value
    // gets the same wrong-type error.
    const double number = found->get<double>();
    if (!std::isfinite(number)) {
        error = wrongType(key, *found);
        return false;
    }
    // Truncated toward zero; beyond the int range it saturates instead of overflowing.
    const double truncated = std::trunc(number);
    // The bounds are compared as doubles, so 3e9 becomes 2147483647 and -5e9 becomes the int
    // minimum, while 128.9 and -2.7 fall through to 128 and -2.
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        target = std::numeric_limits<int>::max();
    else if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        target = std::numeric_limits<int>::min();
    else
        target = static_cast<int>(truncated);
    return true;
}

}  // namespace

Json StreamConfig::toJson() const
{
    Json json = Json::object();
    json["serverUrl"] = serverUrl.toStdString();
    json["port"] = port;
    json["streamKey"] = streamKey.toStdString();
    json["password"] = password.toStdString();
    json["audioCodec"] = audioCodec == AudioCodec::flac ? "FLAC" : "AAC";
    json["bitrate"] = bitrate;
    json["sampleRate"] = sampleRate;
    json["isStereo"] = isStereo;
    json["streamName"] = streamName.toStdString();
    json["streamDescription"] = streamDescription.toStdString();
    json["streamGenre"] = streamGenre.toStdString();
    return json;
}

Decoded<StreamConfig> StreamConfig::fromJson(const Json& json)
{
    if (!json.is_object())
        return Decoded<StreamConfig>::failure(PayloadError{"BAD_JSON", "stream settings are not an object"});
    // Absent or null keys leave these defaults: port 1935, bitrate 128, AAC and stereo.
    StreamConfig config;
    std::optional<PayloadError> error;
    // The && chain stops at the first failing reader, so error holds that one key's message; the
    // integers are read only once every text field has passed.
    const bool textsRead = readText(json, "serverUrl", config.serverUrl, error)
                           && readText(json, "streamKey", config.streamKey, error)
                           && readText(json, "password", config.password, error)
                           && readText(json, "streamName", config.streamName, error)
                           && readText(json, "streamDescription", config.streamDescription, error)
                           && readText(json, "streamGenre", config.streamGenre, error);
    const bool numbersRead = textsRead && readInteger(json, "port", config.port, error)
                             && readInteger(json, "bitrate", config.bitrate, error);
    // Each reader sets error before returning false, so error always holds a value on this branch.
    if (!numbersRead)
        return Decoded<StreamConfig>::failure(*error);

    const auto codec = json.find("audioCodec");
    if (codec != json.end() && !codec->is_null()) {
        if (!codec->is_string())
            return Decoded<StreamConfig>::failure(wrongType("audioCodec", *codec));
        // The name is compared in lower case, so "FLAC" and "Flac" select FLAC; any other string,
        // such as "aac", "opus" or an empty one, selects AAC.
        const QString name = QString::fromStdString(codec->get<std::string>()).toLower();
        config.audioCodec = name == QLatin1String("flac") ? AudioCodec::flac : AudioCodec::aac;
    }
    const auto stereo = json.find("isStereo");
    if (stereo != json.end() && !stereo->is_null()) {
        if (!stereo->is_boolean())
            return Decoded<StreamConfig>::failure(wrongType("isStereo", *stereo));
        config.isStereo = stereo->get<bool>();
    }
    return Decoded<StreamConfig>::success(std::move(config));
}

QString StreamConfig::connectUrl() const
{
    QString text = serverUrl.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (port == kDefaultPort || text.isEmpty())
        return text;
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    // Without a scheme separator there is no host to attach the port to, so the text is returned
    // as it is.
    if (scheme < 0)
        return text;
    const qsizetype hostStart = scheme + 3;
    const qsizetype pathStart = text.indexOf(QLatin1Char('/'), hostStart);
    const QString host = pathStart < 0 ? text.mid(hostStart) : text.mid(hostStart, pathStart - hostStart);
    const QString path = pathStart < 0 ? QString() : text.mid(pathStart);
    return text.left(scheme) + QLatin1String("://") + host + QLatin1Char(':') + QString::number(port) + path;
}

QString StreamConfig::rtmpUrl() const
{
    // An empty key gives the connect address alone, with no trailing "/".
    if (streamKey.isEmpty())
        return connectUrl();
    return connectUrl() + QLatin1Char('/') + streamKey;
}

}  // namespace vlm::app
