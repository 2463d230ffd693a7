#pragma once

#include "codec/encodable_value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vlm {

using engine::EncodableMap;
using engine::EncodableValue;

// The one place that says which value kinds count as a number or an integer; the host's
// lenient readers below and the application's checked payload map both read through it.
// Any integer or real as a double.
std::optional<double> numberOf(const EncodableValue& value);
// Any integer, or a finite real truncated toward zero and saturated to the 64-bit range.
std::optional<std::int64_t> integerOf(const EncodableValue& value);

// A method's argument map: any other argument counts as an empty map.
const EncodableMap& argumentMap(const EncodableValue& arguments);

// Readers never fail: a missing key, a null or a value of another kind gives the default.
const EncodableValue* findArg(const EncodableMap& args, const std::string& key);
bool argBool(const EncodableMap& args, const std::string& key, bool fallback);
double argDouble(const EncodableMap& args, const std::string& key, double fallback);
// A 64-bit integer keeps its low 32 bits; a double is truncated toward zero and saturated
// to the 32-bit range; a NaN gives the default.
std::int32_t argInt(const EncodableMap& args, const std::string& key, std::int32_t fallback);
std::string argString(const EncodableMap& args, const std::string& key);

}  // namespace vlm
