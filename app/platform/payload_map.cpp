/*
 * Turns a host payload map into a map with text keys and reads typed values from it. The readers
 * share one error slot: the first missing required key or wrong kind is kept, and every later read
 * still returns a value, so a decoder can read all its fields in a row and check failed() once at
 * the end. A null value reads as an absent key throughout. The required readers report a missing
 * key themselves and then defer to the optional reader, which reports a wrong kind.
 */
#include "platform/payload_map.h"

#include "protocol/argument_readers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vlm::app {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

// Gives any key kind a text form so entries can be looked up by string: int32 7 becomes "7", true
// becomes "true", a double takes its shortest round-trip form, and a list or map key becomes its
// kind name in angle brackets.
std::string keyText(const EncodableValue& key)
{
    if (const auto* text = key.get<std::string>())
        return *text;
    if (const auto* flag = key.get<bool>())
        return *flag ? "true" : "false";
    if (const auto* small = key.get<std::int32_t>())
        return std::to_string(*small);
    if (const auto* large = key.get<std::int64_t>())
        return std::to_string(*large);
    if (const auto* real = key.get<double>()) {
        char buffer[64] = {};
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, written.ptr);
    }
    if (key.isNull())
        return "null";
    return "<" + PayloadMap::kindName(key) + ">";
}

}  // namespace

PayloadMap::PayloadMap(std::map<std::string, EncodableValue> entries) : _entries(std::move(entries)) {}

Decoded<PayloadMap> PayloadMap::fromPayload(const EncodableValue& payload)
{
    const auto* map = payload.get<EncodableMap>();
    if (!map)
        return Decoded<PayloadMap>::failure({kBadEvent, "Expected map payload, got " + kindName(payload)});
    std::map<std::string, EncodableValue> entries;
    for (const auto& [key, value] : *map)
        entries.insert_or_assign(keyText(key), value);
    return Decoded<PayloadMap>::success(PayloadMap(std::move(entries)));
}

std::string PayloadMap::kindName(const EncodableValue& value)
{
    static const char* const names[] = {"null", "bool", "int32", "int64", "double", "string", "Uint8List",
                                        "Int32List", "Int64List", "Float32List", "Float64List", "List", "Map"};
    // The alternative index of the value picks the name, so this table must follow the order of
    // EncodableValue's alternatives.
    return names[value.index()];
}

const EncodableValue* PayloadMap::find(const std::string& key) const
{
    const auto found = _entries.find(key);
    // An explicit null is treated as if the key were missing, so optional readers return nothing
    // and required readers report it missing.
    if (found == _entries.end() || found->second.isNull())
        return nullptr;
    return &found->second;
}

void PayloadMap::fail(std::string message)
{
    // Later failures are dropped so that the message names the first problem the decoder met.
    if (!_error)
        _error = PayloadError{kBadEvent, std::move(message)};
}

void PayloadMap::failMissing(const std::string& key)
{
    fail("Missing required key \"" + key + "\"");
}

void PayloadMap::failKind(const std::string& key, const char* expected, const EncodableValue& value)
{
    fail("Key \"" + key + "\" should hold " + expected + ", got " + kindName(value));
}

std::optional<std::string> PayloadMap::text(const std::string& key)
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    if (const auto* text = value->get<std::string>())
        return *text;
    failKind(key, "a text", *value);
    return std::nullopt;
}

std::optional<bool> PayloadMap::boolean(const std::string& key)
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    if (const auto* flag = value->get<bool>())
        return *flag;
    failKind(key, "a bool", *value);
    return std::nullopt;
}

std::optional<double> PayloadMap::number(const std::string& key)
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    if (auto number = numberOf(*value))
        return number;
    failKind(key, "a number", *value);
    return std::nullopt;
}

std::optional<std::int64_t> PayloadMap::integer(const std::string& key)
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    // integerOf decides how a number converts; when it gives nothing, the error asks for a finite
    // number.
    if (auto integer = integerOf(*value))
        return integer;
    failKind(key, "a finite number", *value);
    return std::nullopt;
}

std::optional<std::set<std::int64_t>> PayloadMap::integerSet(const std::string& key)
{
    const auto* value = find(key);
    if (!value)
        return std::nullopt;
    std::set<std::int64_t> result;
    // Handles the typed list kinds: integer items go straight into the set, floating items go
    // through integerOf as doubles, and the first unconvertible one returns false.
    const auto addAll = [&result](const auto& items) {
        for (const auto item : items) {
            if constexpr (std::is_floating_point_v<std::decay_t<decltype(item)>>) {
                if (auto integer = integerOf(EncodableValue(static_cast<double>(item))))
                    result.insert(*integer);
                else
                    return false;
            } else {
                result.insert(item);
            }
        }
        return true;
    };
    bool readable = false;
    // A generic list must hold only convertible numbers; one bad item refuses the whole list.
    if (const auto* list = value->get<EncodableList>()) {
        readable = true;
        for (const auto& item : *list) {
            const auto integer = integerOf(item);
            if (!integer) {
                readable = false;
                break;
            }
            result.insert(*integer);
        }
    } else if (const auto* small = value->get<std::vector<std::int32_t>>()) {
        readable = addAll(*small);
    } else if (const auto* large = value->get<std::vector<std::int64_t>>()) {
        readable = addAll(*large);
    } else if (const auto* reals = value->get<std::vector<double>>()) {
        readable = addAll(*reals);
    } else if (const auto* floats = value->get<std::vector<float>>()) {
        readable = addAll(*floats);
    }
    // Duplicates collapse and order is lost: [3, 3, 1] gives {1, 3}. An empty list is readable and
    // gives an empty set; byte lists and every other kind are refused.
    if (readable)
        return result;
    failKind(key, "a list of numbers", *value);
    return std::nullopt;
}

double PayloadMap::requiredNumber(const std::string& key)
{
    // The missing check comes first so the error says "Missing"; number() then finds nothing and
    // adds no second error, and the caller gets 0.0 to keep decoding.
    if (!find(key))
        failMissing(key);
    return number(key).value_or(0.0);
}

std::int64_t PayloadMap::requiredInteger(const std::string& key)
{
    if (!find(key))
        failMissing(key);
    return integer(key).value_or(0);
}

bool PayloadMap::requiredBoolean(const std::string& key)
{
    if (!find(key))
        failMissing(key);
    return boolean(key).value_or(false);
}

std::string PayloadMap::requiredText(const std::string& key)
{
    if (!find(key))
        failMissing(key);
    return text(key).value_or(std::string());
}

}  // namespace vlm::app
