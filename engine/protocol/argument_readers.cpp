/*
 * Turns loosely typed decoded values into plain numbers, flags and strings. numberOf and integerOf
 * decide which value kinds count as numeric. The arg readers look a key up with findArg and return
 * the caller's default whenever the value is absent or of another kind.
 */
#include "protocol/argument_readers.h"

#include <cmath>
#include <limits>

namespace vlm {

std::optional<double> numberOf(const EncodableValue& value)
{
    // A double is checked first; 64-bit integers above 2^53 may lose precision when converted.
    if (const auto* real = value.get<double>())
        return *real;
    if (const auto* small = value.get<std::int32_t>())
        return static_cast<double>(*small);
    if (const auto* large = value.get<std::int64_t>())
        return static_cast<double>(*large);
    return std::nullopt;
}

std::optional<std::int64_t> integerOf(const EncodableValue& value)
{
    if (const auto* small = value.get<std::int32_t>())
        return *small;
    if (const auto* large = value.get<std::int64_t>())
        return *large;
    if (const auto* real = value.get<double>()) {
        if (!std::isfinite(*real))
            return std::nullopt;
        // As a double this literal is 2^63, so any real at or beyond it saturates instead of
        // reaching an out-of-range cast. For example, 1e19 gives the int64 maximum, while -2.7
        // truncates to -2.
        constexpr double kLimit = 9223372036854775807.0;
        if (*real >= kLimit)
            return std::numeric_limits<std::int64_t>::max();
        if (*real <= -kLimit)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(std::trunc(*real));
    }
    return std::nullopt;
}

const EncodableMap& argumentMap(const EncodableValue& arguments)
{
    // A function-local static, so the returned reference stays valid after the call.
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
    // Only a stored bool counts; an integer 1 gives the fallback.
    const auto* flag = value ? value->get<bool>() : nullptr;
    return flag ? *flag : fallback;
}

double argDouble(const EncodableMap& args, const std::string& key, double fallback)
{
    const auto* value = findArg(args, key);
    // Any integer or double is accepted through numberOf.
    return value ? numberOf(*value).value_or(fallback) : fallback;
}

std::int32_t argInt(const EncodableMap& args, const std::string& key, std::int32_t fallback)
{
    const auto* value = findArg(args, key);
    if (!value)
        return fallback;
    if (const auto* number = value->get<std::int32_t>())
        return *number;
    if (const auto* number = value->get<std::int64_t>())
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(*number)));
    if (const auto* number = value->get<double>()) {
        if (std::isnan(*number))
            return fallback;
        const double truncated = std::trunc(*number);
        // Checking the truncated value against the limits keeps the cast in range: 1e10 gives the
        // int32 maximum, -3.9 gives -3, and the infinities saturate here too.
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
    // A missing or non-string value gives an empty string, since this reader takes no default.
    return text ? *text : std::string{};
}

}  // namespace vlm
