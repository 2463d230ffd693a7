/*
 * Reads typed values from a call's argument map and gives the fallback when a key is missing or
 * holds another type. Arguments that are not a map read as a static empty map, so callers never
 * handle a null map.
 */
#include "argument_readers.h"

#include <cmath>
#include <limits>

namespace vlm {

const EncodableMap& argumentMap(const EncodableValue& arguments)
{
    static const EncodableMap empty;
    const auto* map = arguments.get<EncodableMap>();
    return map ? *map : empty;
}

const EncodableValue* findArg(const EncodableMap& args, const std::string& key)
{
    return args.find(key);
}

bool argBool(const EncodableMap& args, const std::string& key, bool fallback)
{
    const auto* value = findArg(args, key);
    const auto* flag = value ? value->get<bool>() : nullptr;
    return flag ? *flag : fallback;
}

double argDouble(const EncodableMap& args, const std::string& key, double fallback)
{
    const auto* value = findArg(args, key);
    if (!value)
        return fallback;
    // Both integer widths are accepted as doubles; an int64 beyond 2^53 loses precision.
    if (const auto* number = value->get<double>())
        return *number;
    if (const auto* number = value->get<std::int32_t>())
        return *number;
    if (const auto* number = value->get<std::int64_t>())
        return static_cast<double>(*number);
    return fallback;
}

std::int32_t argInt(const EncodableMap& args, const std::string& key, std::int32_t fallback)
{
    const auto* value = findArg(args, key);
    if (!value)
        return fallback;
    if (const auto* number = value->get<std::int32_t>())
        return *number;
    // An int64 keeps its low 32 bits: 4294967297 gives 1, and 2147483648 gives -2147483648.
    if (const auto* number = value->get<std::int64_t>())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*number)));
    if (const auto* number = value->get<double>()) {
        if (std::isnan(*number))
            return fallback;
        // Truncated toward zero and clamped to the int32 range: 3.9 gives 3, -3.9 gives -3, and
        // 1e12 gives 2147483647.
        const double truncated = std::trunc(*number);
        if (truncated <= std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        if (truncated >= std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(truncated);
    }
    return fallback;
}

std::string argString(const EncodableMap& args, const std::string& key)
{
    const auto* value = findArg(args, key);
    const auto* text = value ? value->get<std::string>() : nullptr;
    // There is no fallback here; a missing or non-string value gives an empty string.
    return text ? *text : std::string{};
}

}  // namespace vlm
