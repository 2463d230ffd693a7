#pragma once

#include "codec/encodable_value.h"

#include <QString>

#include <cstdint>
#include <limits>

namespace vlm::app {

// Texts travel to the host as UTF-8 strings.
inline engine::EncodableValue encodeText(const QString& value)
{
    return engine::EncodableValue(value.toStdString());
}

// Integers travel as the codec's 32-bit integers when they fit, else as 64-bit ones.
inline engine::EncodableValue encodeInteger(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return engine::EncodableValue(static_cast<std::int32_t>(value));
    return engine::EncodableValue(value);
}

}  // namespace vlm::app
