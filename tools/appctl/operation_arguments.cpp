/*
 * Wraps the JSON arguments of one operation and hands out typed values, throwing OperationError
 * when a value is missing or of the wrong type. A null argument set becomes an empty object, so an
 * operation given no arguments still works; any other non-object is rejected in the constructor.
 * Every getter goes through _required, where a key holding null counts as absent, and the numeric
 * getters first unwrap the {"$i64":N} and {"$f64":N} tags.
 */
#include "operation_arguments.h"

#include <cmath>

namespace vlm::appctl {

OperationArguments::OperationArguments(Json arguments) : _arguments(std::move(arguments))
{
    if (_arguments.is_null())
        _arguments = Json::object();
    if (!_arguments.is_object())
        throw OperationError("args must be a JSON object");
}

bool OperationArguments::has(const char* name) const
{
    const auto found = _arguments.find(name);
    // A key present with null is treated as missing, so the optional getters answer nullopt for it
    // and the required ones throw.
    return found != _arguments.end() && !found->is_null();
}

const Json& OperationArguments::_required(const char* name) const
{
    if (!has(name))
        throw OperationError(std::string("missing argument ") + name);
    return _arguments.at(name);
}

Json OperationArguments::_untagged(const Json& value)
{
    // Only a single-key object can be a tag; anything else, including a single unknown key, comes
    // back unchanged and fails the type check that follows.
    if (!value.is_object() || value.size() != 1)
        return value;
    if (value.contains("$i64"))
        return value.at("$i64");
    if (value.contains("$f64"))
        return value.at("$f64");
    return value;
}

QString OperationArguments::text(const char* name) const
{
    const Json& value = _required(name);
    if (!value.is_string())
        throw OperationError(std::string("argument ") + name + " must be a string");
    return QString::fromStdString(value.get<std::string>());
}

std::optional<QString> OperationArguments::optionalText(const char* name) const
{
    return has(name) ? std::optional<QString>(text(name)) : std::nullopt;
}

std::int64_t OperationArguments::integer(const char* name) const
{
    const Json value = _untagged(_required(name));
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // A whole, finite float is accepted: 3.0 gives 3, while 3.5, NaN or infinity throw.
    if (value.is_number_float() && std::isfinite(value.get<double>()) && value.get<double>() == std::trunc(value.get<double>()))
        return static_cast<std::int64_t>(value.get<double>());
    throw OperationError(std::string("argument ") + name + " must be an integer");
}

std::optional<std::int64_t> OperationArguments::optionalInteger(const char* name) const
{
    return has(name) ? std::optional<std::int64_t>(integer(name)) : std::nullopt;
}

double OperationArguments::real(const char* name) const
{
    const Json value = _untagged(_required(name));
    // Integers, tagged or not, are accepted too and come back as double.
    if (!value.is_number())
        throw OperationError(std::string("argument ") + name + " must be a number");
    return value.get<double>();
}

bool OperationArguments::flag(const char* name) const
{
    const Json& value = _required(name);
    // No coercion: 0, 1 or "true" are all rejected.
    if (!value.is_boolean())
        throw OperationError(std::string("argument ") + name + " must be true or false");
    return value.get<bool>();
}

const Json& OperationArguments::value(const char* name) const
{
    return _required(name);
}

}  // namespace vlm::appctl
