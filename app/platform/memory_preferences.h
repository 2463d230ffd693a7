#pragma once

#include "platform/preferences.h"

#include <map>
#include <variant>

namespace vlm::app {

// Preferences held in memory only: unit tests, and the values behind the file store.
class MemoryPreferences : public Preferences {
public:
    using Value = std::variant<QString, bool>;

    MemoryPreferences();
    ~MemoryPreferences() override;

    QString getString(const QString& key, const QString& defaultValue = QString()) const override;
    bool getBool(const QString& key, bool defaultValue = false) const override;
    bool setString(const QString& key, const QString& value) override;
    bool setBool(const QString& key, bool value) override;
    bool remove(const QString& key) override;
    bool contains(const QString& key) const override;

    const std::map<QString, Value>& values() const;

private:
    std::map<QString, Value> _values;
};

}  // namespace vlm::app
