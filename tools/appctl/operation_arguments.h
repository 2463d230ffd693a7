#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace vlm::appctl {

using Json = nlohmann::ordered_json;

// An operation that cannot run as asked: a missing or ill-typed argument, or no such operation.
struct OperationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The named arguments of one operation. Typed values are accepted as hostctl takes them:
// {"$i64":N} and {"$f64":N}.
class OperationArguments {
public:
    explicit OperationArguments(Json arguments);

    bool has(const char* name) const;
    QString text(const char* name) const;
    std::optional<QString> optionalText(const char* name) const;
    std::int64_t integer(const char* name) const;
    std::optional<std::int64_t> optionalInteger(const char* name) const;
    double real(const char* name) const;
    bool flag(const char* name) const;
    // A JSON value as given (for lists and records).
    const Json& value(const char* name) const;

private:
    const Json& _required(const char* name) const;
    static Json _untagged(const Json& value);

    Json _arguments;
};

}  // namespace vlm::appctl
