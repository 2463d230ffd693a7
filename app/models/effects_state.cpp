/*
 * Writes the seven effect settings as one compact JSON object and reads them back. On reading,
 * missing or null keys become zero and a value that is not a number fails the whole read.
 * activeEffectCount counts the audible effects against a small threshold.
 */
#include "models/effects_state.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace vlm::app {

namespace {

using Json = nlohmann::ordered_json;

// A value at or below this magnitude counts as silent.
constexpr double kAudibleLevel = 0.01;

}  // namespace

QString EffectsState::toJson() const
{
    Json json = Json::object();
    json["bass"] = bass;
    json["mid"] = mid;
    json["treble"] = treble;
    json["reverb"] = reverb;
    json["delayTimeMs"] = delayTimeMs;
    json["delayFeedback"] = delayFeedback;
    json["delayMix"] = delayMix;
    return QString::fromStdString(json.dump());
}

Decoded<EffectsState> EffectsState::fromJson(const QString& text)
{
    // Parses without exceptions: bad text yields a discarded value, which is not an object and so
    // fails the check below.
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object())
        return Decoded<EffectsState>::failure(PayloadError{"BAD_JSON", "the saved effects are not a JSON object"});
    EffectsState state;
    // Pairs each key with the field it fills, so one loop handles all seven. The state starts at
    // all zero, so a skipped key stays 0.
    const std::pair<const char*, double*> fields[] = {
        {"bass", &state.bass},
        {"mid", &state.mid},
        {"treble", &state.treble},
        {"reverb", &state.reverb},
        {"delayTimeMs", &state.delayTimeMs},
        {"delayFeedback", &state.delayFeedback},
        {"delayMix", &state.delayMix},
    };
    for (const auto& [key, field] : fields) {
        const auto value = json.find(key);
        if (value == json.end() || value->is_null())
            continue;
        // Returns at once on the first bad key, and the fields already read are dropped along with
        // the state.
        if (!value->is_number())
            return Decoded<EffectsState>::failure(PayloadError{"BAD_JSON", std::string("\"") + key + "\" is not a number"});
        *field = value->get<double>();
    }
    return Decoded<EffectsState>::success(state);
}

int EffectsState::activeEffectCount() const
{
    int count = 0;
    // EQ bands count in either direction, so a bass of -0.5 adds one, while the reverb counts only
    // above the threshold.
    count += std::abs(bass) > kAudibleLevel ? 1 : 0;
    count += std::abs(mid) > kAudibleLevel ? 1 : 0;
    count += std::abs(treble) > kAudibleLevel ? 1 : 0;
    count += reverb > kAudibleLevel ? 1 : 0;
    // The delay counts once, and only when its time is above 1 ms and its mix is audible; feedback
    // plays no part. For example, 300 ms with a mix of 0 adds nothing.
    count += delayTimeMs > 1.0 && delayMix > kAudibleLevel ? 1 : 0;
    return count;
}

}  // namespace vlm::app
