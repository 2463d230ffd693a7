#pragma once

#include <optional>
#include <string>

namespace vlm::app {

// Why a payload or a stored document could not be read.
struct PayloadError {
    std::string code;
    std::string message;
};

// Either a decoded value or the reason there is none.
template <typename T>
struct Decoded {
    std::optional<T> value;
    std::optional<PayloadError> error;

    static Decoded success(T item) { return {std::move(item), std::nullopt}; }
    static Decoded failure(PayloadError reason) { return {std::nullopt, std::move(reason)}; }
};

}  // namespace vlm::app
