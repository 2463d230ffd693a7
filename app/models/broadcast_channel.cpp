/*
 * Builds, checks and serialises broadcast channels. create gives a new channel a random UUID in
 * text form without braces. setupHint checks the server URL and stream key in a fixed order and
 * returns a hint for the first problem it finds. toJson and fromJson convert a channel together
 * with its nested StreamConfig. fromJson requires an id, a name and a config object, and isEnabled
 * defaults to true when it is missing.
 */
#include "models/broadcast_channel.h"

#include <QUuid>

namespace vlm::app {

using Json = nlohmann::ordered_json;

BroadcastChannel BroadcastChannel::create(QString name, StreamConfig config, bool isEnabled)
{
    // Without braces the id is the bare 36-character hyphenated form.
    return BroadcastChannel{QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(name), std::move(config),
                            isEnabled};
}

// Server URL and key are judged trimmed: a pasted key often ends in a newline.
ConfigHintPointer BroadcastChannel::setupHint() const
{
    const QString serverUrl = config.serverUrl.trimmed();
    const QString streamKey = config.streamKey.trimmed();
    // The case where both are missing is checked first, so the user sees one combined hint rather
    // than only the server one.
    if (serverUrl.isEmpty() && streamKey.isEmpty())
        return ServerAndKeyMissingHint::instance();
    if (serverUrl.isEmpty())
        return ServerMissingHint::instance();
    if (streamKey.isEmpty())
        return KeyMissingHint::instance();
    const QString lower = serverUrl.toLower();
    if (lower.startsWith(QLatin1String("rtmp://")) || lower.startsWith(QLatin1String("rtmps://")))
        return nullptr;
    return InvalidSchemeHint::create(serverUrl);
}

Json BroadcastChannel::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["config"] = config.toJson();
    json["isEnabled"] = isEnabled;
    return json;
}

Decoded<BroadcastChannel> BroadcastChannel::fromJson(const Json& json)
{
    const auto failure = [](std::string message) {
        return Decoded<BroadcastChannel>::failure(PayloadError{"BAD_JSON", std::move(message)});
    };
    if (!json.is_object())
        return failure("a channel is not an object");
    const auto id = json.find("id");
    const auto name = json.find("name");
    const auto config = json.find("config");
    if (id == json.end() || !id->is_string())
        return failure("a channel has no text \"id\"");
    if (name == json.end() || !name->is_string())
        return failure("a channel has no text \"name\"");
    if (config == json.end() || !config->is_object())
        return failure("a channel has no \"config\" object");
    // A config error is passed on unchanged and keeps its own message.
    auto settings = StreamConfig::fromJson(*config);
    if (!settings.value)
        return Decoded<BroadcastChannel>::failure(*settings.error);
    BroadcastChannel channel{QString::fromStdString(id->get<std::string>()),
                             QString::fromStdString(name->get<std::string>()), std::move(*settings.value), true};
    const auto enabled = json.find("isEnabled");
    // An absent or null isEnabled keeps the true set above; only a value that is not a bool fails.
    if (enabled != json.end() && !enabled->is_null()) {
        if (!enabled->is_boolean())
            return failure("a channel's \"isEnabled\" is not a bool");
        channel.isEnabled = enabled->get<bool>();
    }
    return Decoded<BroadcastChannel>::success(std::move(channel));
}

}  // namespace vlm::app
