#pragma once

#include "codec/encodable_value.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vlm::hostctl {

using Json = nlohmann::ordered_json;

struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// JSON to a codec value: integers are int32 when they fit, else int64; reals are doubles;
// tagged objects ({"$i64"}, {"$f64"}, {"$bytes"}, {"$fill","count"}) force a kind.
engine::EncodableValue toEncodable(const Json& json);

// A codec value for printing: byte arrays show their first 16 bytes and their length;
// doubles that JSON cannot hold print as {"$f64":"nan"|"inf"|"-inf"}.
Json toJson(const engine::EncodableValue& value);

}  // namespace vlm::hostctl
