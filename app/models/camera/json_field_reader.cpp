/*
 * Implements the type-checked JSON field reads. Each getter goes through find, which treats a
 * missing key, a null value and a non-object record alike. A value of the wrong type sets the
 * shared failure flag instead of throwing, so a caller can read every field and check hasFailed
 * once at the end.
 */
#include "models/camera/json_field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vlm::app {

namespace {

template <typename Integer>
Integer saturatedTruncation(double number)
{
    // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double truncated = std::trunc(number);
    // Compared as doubles first: casting a value outside the range is undefined behaviour.
    if (std::isnan(truncated))
        return 0;
    // The limit as a double may round up (the int64 maximum becomes 2^63), so >= catches a value
    // equal to it instead of casting it.
    if (truncated >= static_cast<double>(std::numeric_limits<Integer>::max()))
        return std::numeric_limits<Integer>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<Integer>::min()))
        return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(truncated);
}

}  // namespace

// The flag starts set for a non-object, so hasFailed reports it even when no field is read.
JsonFieldReader::JsonFieldReader(const Json& object) : _object(object), _hasFailed(!object.is_object()) {}

const JsonFieldReader::Json* JsonFieldReader::find(const char* key) const
{
    if (!_object.is_object())
        return nullptr;
    const auto found = _object.find(key);
    if (found == _object.end() || found->is_null())
        return nullptr;
    return &*found;
}

void JsonFieldReader::fail()
{
    _hasFailed = true;
}

bool JsonFieldReader::hasFailed() const
{
    return _hasFailed;
}

std::string JsonFieldReader::text(const char* key, const std::string& fallback)
{
    return optionalText(key).value_or(fallback);
}

std::optional<std::string> JsonFieldReader::optionalText(const char* key)
{
    const Json* value = find(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_string()) {
        fail();
        return std::nullopt;
    }
    return value->get<std::string>();
}

bool JsonFieldReader::flag(const char* key, bool fallback)
{
    const Json* value = find(key);
    if (value == nullptr)
        return fallback;
    // A wrong type keeps the fallback but marks the record failed.
    if (!value->is_boolean()) {
        fail();
        return fallback;
    }
    return value->get<bool>();
}

std::optional<double> JsonFieldReader::_number(const char* key)
{
    const Json* value = find(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_number()) {
        fail();
        return std::nullopt;
    }
    return value->get<double>();
}

int JsonFieldReader::integer(const char* key, int fallback)
{
    const Json* value = find(key);
    // A real such as 3.7 skips this branch and goes through _number, giving 3; a non-number fails
    // there.
    if (value != nullptr && value->is_number_integer()) {
        // Whole numbers are taken exactly, not through a double, then saturated.
        if (value->is_number_unsigned())
            return static_cast<int>(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<int>::max()));
        return static_cast<int>(std::clamp<std::int64_t>(value->get<std::int64_t>(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max()));
    }
    const auto number = _number(key);
    return number ? saturatedTruncation<int>(*number) : fallback;
}

std::int64_t JsonFieldReader::wholeNumber(const char* key, std::int64_t fallback)
{
    const Json* value = find(key);
    // Unsigned is checked first because an unsigned value also counts as an integer, and reading
    // it as int64 would not saturate values above the int64 maximum.
    if (value != nullptr && value->is_number_unsigned()) {
        return static_cast<std::int64_t>(
            std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()));
    }
    if (value != nullptr && value->is_number_integer())
        return value->get<std::int64_t>();
    const auto number = _number(key);
    return number ? saturatedTruncation<std::int64_t>(*number) : fallback;
}

double JsonFieldReader::real(const char* key, double fallback)
{
    return _number(key).value_or(fallback);
}

double JsonFieldReader::clampedReal(const char* key, double fallback, double lowest, double highest)
{
    const auto number = _number(key);
    if (!number)
        return fallback;
    // For example, 1.5 with bounds 0 and 1 gives 1, while an absent key returns the fallback
    // unclamped.
    return std::clamp(*number, lowest, highest);
}

}  // namespace vlm::app
