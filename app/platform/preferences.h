#pragma once

#include <QString>

namespace vlm::app {

// The key-value store of the studio's settings: strings and bools. A value of the other
// kind reads as the default. Setters return false when the change could not be stored
// (it still holds for this session).
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual QString getString(const QString& key, const QString& defaultValue = QString()) const = 0;
    virtual bool getBool(const QString& key, bool defaultValue = false) const = 0;
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setBool(const QString& key, bool value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
};

}  // namespace vlm::app
