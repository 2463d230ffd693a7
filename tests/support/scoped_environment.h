/*
 * Changes one environment variable for a scope and restores it afterwards. The constructor saves
 * both whether the variable existed and its value before setting or removing it; the destructor
 * puts that back. Every convenience constructor converts its value to std::optional<QByteArray>
 * and forwards to the first one.
 */
#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace vlm::test {

// Sets (or, with nullopt, removes) one environment variable for the life of the object, then
// puts back what was there before, including its absence.
class ScopedEnvironment {
public:
    // _previous is read in the initializer list, before the body changes the variable.
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
        : _name(name)
        , _previous(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt)
    {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ScopedEnvironment(const char* name, const QByteArray& value)
        : ScopedEnvironment(name, std::optional<QByteArray>(value))
    {
    }
    ScopedEnvironment(const char* name, const char* value)
        : ScopedEnvironment(name, std::optional<QByteArray>(QByteArray(value)))
    {
    }
    ScopedEnvironment(const char* name, const std::string& value)
        : ScopedEnvironment(name, std::optional<QByteArray>(QByteArray::fromStdString(value)))
    {
    }
    // An empty optional string removes the variable rather than setting it to empty.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value)
        : ScopedEnvironment(name, value ? std::optional<QByteArray>(QByteArray::fromStdString(*value)) : std::nullopt)
    {
    }
    ScopedEnvironment(const char* name, std::nullopt_t)
        : ScopedEnvironment(name, std::optional<QByteArray>())
    {
    }
    ~ScopedEnvironment()
    {
        // A variable that was absent is unset again, not left set to an empty value.
        if (_previous) {
            qputenv(_name.constData(), *_previous);
        } else {
            qunsetenv(_name.constData());
        }
    }
    // A copy would restore the variable a second time, possibly after a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Owned bytes, so restoring does not depend on the caller's pointer staying valid.
    QByteArray _name;
    std::optional<QByteArray> _previous;
};

}  // namespace vlm::test
