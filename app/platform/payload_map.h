#pragma once

#include "codec/encodable_value.h"
#include "models/decoded.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace vlm::app {

// A payload map with its keys in text form, and readers that check each value's kind.
// A null value counts as an absent key. The first wrong kind or missing required key is
// kept as the map's error; later reads still answer so that decoders stay linear.
class PayloadMap {
public:
    inline static const std::string kBadEvent = "BAD_EVENT";

    explicit PayloadMap(std::map<std::string, engine::EncodableValue> entries);

    // A map payload becomes a PayloadMap; anything else is a "BAD_EVENT" error.
    static Decoded<PayloadMap> fromPayload(const engine::EncodableValue& payload);
    static std::string kindName(const engine::EncodableValue& value);

    std::optional<std::string> text(const std::string& key);
    std::optional<bool> boolean(const std::string& key);
    std::optional<double> number(const std::string& key);
    // Any number, truncated toward zero; reals beyond the 64-bit range saturate.
    std::optional<std::int64_t> integer(const std::string& key);
    std::optional<std::set<std::int64_t>> integerSet(const std::string& key);

    double requiredNumber(const std::string& key);
    std::int64_t requiredInteger(const std::string& key);
    bool requiredBoolean(const std::string& key);
    std::string requiredText(const std::string& key);

    bool failed() const { return _error.has_value(); }
    const std::optional<PayloadError>& error() const { return _error; }

private:
    const engine::EncodableValue* find(const std::string& key) const;
    void fail(std::string message);
    void failMissing(const std::string& key);
    void failKind(const std::string& key, const char* expected, const engine::EncodableValue& value);

    std::map<std::string, engine::EncodableValue> _entries;
    std::optional<PayloadError> _error;
};

}  // namespace vlm::app
