/*
 * Converts between the tool's JSON commands and the codec's encodable values in both directions.
 * Inbound, toEncodable walks the JSON recursively with a depth count and picks the narrowest
 * integer kind. It also recognises tagged objects that force int64, double, raw bytes or a byte
 * buffer built from a repeated pixel. Outbound, toJson shortens byte arrays to a preview and
 * prints non-finite doubles in the same $f64 form that the inbound side accepts.
 */
#include "json_values.h"

#include "codec/standard_codec.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace vlm::hostctl {

namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

// JSON has no NaN or infinity, so these three strings stand for them; any other string or kind is
// refused.
double taggedDouble(const Json& json)
{
    if (json.is_number())
        return json.get<double>();
    if (json.is_string()) {
        const auto text = json.get<std::string>();
        if (text == "nan")
            return std::numeric_limits<double>::quiet_NaN();
        if (text == "inf")
            return std::numeric_limits<double>::infinity();
        if (text == "-inf")
            return -std::numeric_limits<double>::infinity();
    }
    throw BadArgument("$f64 takes a number, \"nan\", \"inf\" or \"-inf\"");
}

std::vector<std::uint8_t> fill(const Json& json)
{
    // Each pair of hex digits is one byte, so "ff0000" gives a three-byte pixel.
    const auto pixel = QByteArray::fromHex(QByteArray::fromStdString(json.at("$fill").get<std::string>()));
    const auto& count = json.at("count");
    if (pixel.isEmpty() || !count.is_number_integer() || count.get<std::int64_t>() < 0)
        throw BadArgument("$fill takes a hex pixel and a non-negative count");
    const auto copies = count.get<std::int64_t>();
    // The buffer is capped at 2^28 bytes, and dividing instead of multiplying keeps the test from
    // overflowing. A 4-byte pixel allows at most 67108864 copies.
    if (copies > (1 << 28) / pixel.size())
        throw BadArgument("$fill count too large");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(copies * pixel.size()));
    for (std::int64_t i = 0; i < copies; ++i)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}

std::optional<EncodableValue> tagged(const Json& json)
{
    // The $i64, $f64 and $bytes tags count only as the object's sole key; with other keys the
    // object is an ordinary map. $fill needs count beside it.
    if (json.contains("$i64") && json.size() == 1) {
        if (!json["$i64"].is_number_integer())
            throw BadArgument("$i64 takes an integer");
        return EncodableValue(json["$i64"].get<std::int64_t>());
    }
    if (json.contains("$f64") && json.size() == 1)
        return EncodableValue(taggedDouble(json["$f64"]));
    if (json.contains("$bytes") && json.size() == 1) {
        // A non-string $bytes value makes the JSON library throw, and the driver prints that as an
        // error line.
        const auto bytes = QByteArray::fromBase64(QByteArray::fromStdString(json["$bytes"].get<std::string>()));
        return EncodableValue(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    if (json.contains("$fill"))
        return EncodableValue(fill(json));
    return std::nullopt;
}

EncodableValue toEncodableAt(const Json& json, int depth);

}  // namespace

EncodableValue toEncodable(const Json& json)
{
    return toEncodableAt(json, 0);
}

namespace {

// Depth is 0 at the top and grows by one per array or object level. Tagged objects end the walk
// there.
EncodableValue toEncodableAt(const Json& json, int depth)
{
    // The channels refuse deeper messages anyway; stopping here keeps the walk off the stack's end.
    if (depth > engine::kMaxNesting)
        throw BadArgument("args nest deeper than " + std::to_string(engine::kMaxNesting) + " levels");
    switch (json.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // Unsigned values above the int64 range become doubles and lose precision;
        // 18446744073709551615 becomes about 1.8447e19.
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
            return json.get<double>();
        const auto number = json.get<std::int64_t>();
        // 7 encodes as int32 and 3000000000 as int64; only the $i64 tag forces int64 onto a small
        // number.
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(number);
        return number;
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return json.get<std::string>();
    case Json::value_t::array: {
        EncodableList items;
        for (const auto& item : json)
            items.push_back(toEncodableAt(item, depth + 1));
        return items;
    }
    case Json::value_t::object: {
        if (auto value = tagged(json))
            return *value;
        EncodableMap map;
        for (const auto& [key, item] : json.items())
            map.set(key, toEncodableAt(item, depth + 1));
        return map;
    }
    default:
        throw BadArgument("unsupported JSON value");
    }
}

}  // namespace

namespace {

Json number(double value)
{
    if (std::isnan(value))
        return Json{{"$f64", "nan"}};
    // Mirrors taggedDouble, so a printed non-finite double can be sent back unchanged.
    if (std::isinf(value))
        return Json{{"$f64", value > 0 ? "inf" : "-inf"}};
    return value;
}

std::string keyText(const EncodableValue& key)
{
    // Non-string keys use their JSON text, so an integer key 5 becomes "5".
    if (const auto* text = key.get<std::string>())
        return *text;
    return toJson(key).dump();
}

}  // namespace

Json toJson(const EncodableValue& value)
{
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, double>) {
                return number(v);
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                // Only the first 16 bytes are encoded: a 1000-byte array prints as their base64
                // with length 1000.
                const auto head = QByteArray(reinterpret_cast<const char*>(v.data()),
                                             static_cast<qsizetype>(std::min<std::size_t>(v.size(), 16)));
                return Json{{"$bytes", head.toBase64().toStdString()}, {"length", v.size()}};
            } else if constexpr (std::is_same_v<T, std::vector<double>> || std::is_same_v<T, std::vector<float>>) {
                Json items = Json::array();
                // Float elements widen to double and get the same non-finite handling.
                for (double item : v)
                    items.push_back(number(item));
                return items;
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                Json items = Json::array();
                for (const auto& item : v)
                    items.push_back(toJson(item));
                return items;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                Json object = Json::object();
                for (const auto& [key, item] : v)
                    object[keyText(key)] = toJson(item);
                return object;
            } else {
                // The remaining kinds, such as booleans, integers and strings, go through
                // nlohmann's own conversions.
                return v;
            }
        },
        value.variant());
}

}  // namespace vlm::hostctl
