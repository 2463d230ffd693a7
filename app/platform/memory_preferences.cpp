/*
 * Keeps preferences in an ordered map from key to a string-or-bool variant. A read gives the
 * default when the key is absent or holds the other kind. Setters replace whatever kind was stored
 * and always return true, because nothing here can fail to store.
 */
#include "memory_preferences.h"

namespace vlm::app {

MemoryPreferences::MemoryPreferences() = default;

MemoryPreferences::~MemoryPreferences() = default;

QString MemoryPreferences::getString(const QString& key, const QString& defaultValue) const
{
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    const QString* text = std::get_if<QString>(&found->second);
    // A bool stored under the key reads as the default here: after setBool("k", true),
    // getString("k", "x") gives "x".
    return text != nullptr ? *text : defaultValue;
}

bool MemoryPreferences::getBool(const QString& key, bool defaultValue) const
{
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    const bool* flag = std::get_if<bool>(&found->second);
    return flag != nullptr ? *flag : defaultValue;
}

bool MemoryPreferences::setString(const QString& key, const QString& value)
{
    _values[key] = value;
    return true;
}

bool MemoryPreferences::setBool(const QString& key, bool value)
{
    _values[key] = value;
    return true;
}

bool MemoryPreferences::remove(const QString& key)
{
    _values.erase(key);
    return true;
}

bool MemoryPreferences::contains(const QString& key) const
{
    return _values.find(key) != _values.end();
}

// Iterates in key order, and JsonFilePreferences::write builds the file's entries from this map.
const std::map<QString, MemoryPreferences::Value>& MemoryPreferences::values() const
{
    return _values;
}

}  // namespace vlm::app
