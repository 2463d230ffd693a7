#include "memory_preferences.h"

namespace vlm::app {

MemoryPreferences::MemoryPreferences() = default;

MemoryPreferences::~MemoryPreferences() = default;

QString MemoryPreferences::getString(const QString& key, const QString& defaultValue) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const QString* text = std::get_if<QString>(&found->second);
    return text != nullptr ? *text : defaultValue;
}

bool MemoryPreferences::getBool(const QString& key, bool defaultValue) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const bool* flag = std::get_if<bool>(&found->second);
    return flag != nullptr ? *flag : defaultValue;
}

bool MemoryPreferences::setString(const QString& key, const QString& value)
{
    values_[key] = value;
    return true;
}

bool MemoryPreferences::setBool(const QString& key, bool value)
{
    values_[key] = value;
    return true;
}

bool MemoryPreferences::remove(const QString& key)
{
    values_.erase(key);
    return true;
}

bool MemoryPreferences::contains(const QString& key) const
{
    return values_.find(key) != values_.end();
}

const std::map<QString, MemoryPreferences::Value>& MemoryPreferences::values() const
{
    return values_;
}

}  // namespace vlm::app
