#pragma once

#include "platform/memory_preferences.h"

#include <nlohmann/json.hpp>

namespace vlm::app {

// Preferences in one JSON object file (key -> string or bool), rewritten atomically with
// mode 0600 on every change. A file that cannot be read or parsed is renamed to
// "preferences.json.unreadable-<UTC time>" and the store starts from defaults. Entries of
// another JSON type are not visible but are kept in the file until their key is written.
class JsonFilePreferences : public Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    // VELMORANT_CONFIG_DIR when set, else $XDG_CONFIG_HOME/velmorant (~/.config/velmorant).
    static QString defaultDirectory();

    // The values the file holds, read without setting an unreadable file aside (that is the
    // store's own job); none when it cannot be read.
    static MemoryPreferences peek(const QString& directory = defaultDirectory());

    explicit JsonFilePreferences(const QString& directory = defaultDirectory());
    ~JsonFilePreferences() override;

    QString getString(const QString& key, const QString& defaultValue = QString()) const override;
    bool getBool(const QString& key, bool defaultValue = false) const override;
    bool setString(const QString& key, const QString& value) override;
    bool setBool(const QString& key, bool value) override;
    bool remove(const QString& key) override;
    bool contains(const QString& key) const override;

    QString filePath() const;
    // The name the unreadable file was moved to at load, empty when none was.
    QString setAsidePath() const;

private:
    void load();
    bool setAside(const QString& reason);
    bool write();

    QString _directory;
    MemoryPreferences _values;
    nlohmann::json _foreign = nlohmann::json::object();
    QString _setAsidePath;
    // False when an unreadable file could not be moved away: writing would destroy it.
    bool _isWritable = true;
};

}  // namespace vlm::app
