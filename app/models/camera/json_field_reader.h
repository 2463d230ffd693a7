#pragma once

#include "models/camera/camera_enums.h"

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vlm::app {

// Reads the keys of one JSON object by the rules that every camera and program record
// shares: an absent or null key gives the default, a present value of the wrong JSON type
// marks the whole record as failed, numbers accept integers and reals, whole-number fields
// are truncated toward zero (saturating at the field's range), ranged reals are clamped.
// Enumerations never fail: a name that matches no value, or a value that is not a string,
// gives the default.
class JsonFieldReader {
public:
    using Json = nlohmann::ordered_json;

    // A value that is not an object fails at once.
    explicit JsonFieldReader(const Json& object);

    std::string text(const char* key, const std::string& fallback);
    std::optional<std::string> optionalText(const char* key);
    bool flag(const char* key, bool fallback);
    int integer(const char* key, int fallback);
    std::int64_t wholeNumber(const char* key, std::int64_t fallback);
    double real(const char* key, double fallback);
    double clampedReal(const char* key, double fallback, double lowest, double highest);

    template <typename E>
    E choice(const char* key, E fallback) const
    {
        const Json* value = find(key);
        if (value == nullptr || !value->is_string())
            return fallback;
        return enumFromName<E>(value->get_ref<const std::string&>()).value_or(fallback);
    }

    // The value under the key, or null when absent (never fails).
    const Json* find(const char* key) const;
    // Marks the record as failed; for nested readers whose own rules failed.
    void fail();
    bool hasFailed() const;

private:
    // The number under the key, or nothing for absent or null; a non-number fails.
    std::optional<double> _number(const char* key);

    const Json& _object;
    bool _hasFailed = false;
};

}  // namespace vlm::app
