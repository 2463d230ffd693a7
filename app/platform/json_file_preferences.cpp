#include "json_file_preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

namespace vlm::app {

namespace {

QString unreadableSuffix()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

}  // namespace

QString JsonFilePreferences::defaultDirectory()
{
    const QString overridden = qEnvironmentVariable("VELMORANT_CONFIG_DIR");
    if (!overridden.isEmpty()) {
        return overridden;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmorant");
}

JsonFilePreferences::JsonFilePreferences(const QString& directory) : _directory(directory)
{
    load();
}

JsonFilePreferences::~JsonFilePreferences() = default;

QString JsonFilePreferences::filePath() const
{
    return _directory + QLatin1Char('/') + QLatin1String(kFileName);
}

QString JsonFilePreferences::setAsidePath() const
{
    return _setAsidePath;
}

void JsonFilePreferences::load()
{
    QFile file(filePath());
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    nlohmann::json document = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        setAside(QStringLiteral("not a JSON object"));
        return;
    }
    for (const auto& [key, value] : document.items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_string()) {
            _values.setString(name, QString::fromStdString(value.get<std::string>()));
        } else if (value.is_boolean()) {
            _values.setBool(name, value.get<bool>());
        } else {
            qWarning("Preferences: ignoring \"%s\": not a string or bool", key.c_str());
            _foreign[key] = value;
        }
    }
}

bool JsonFilePreferences::setAside(const QString& reason)
{
    const QString base = filePath() + QStringLiteral(".unreadable-") + unreadableSuffix();
    QString target = base;
    // Never overwrite an earlier set-aside file of the same second.
    for (int attempt = 2; QFile::exists(target); ++attempt) {
        target = base + QLatin1Char('-') + QString::number(attempt);
    }
    if (!QFile::rename(filePath(), target)) {
        qWarning("Preferences: %s is unreadable (%s) and could not be moved aside; changes will not be saved",
                 qPrintable(filePath()), qPrintable(reason));
        _isWritable = false;
        return false;
    }
    qWarning("Preferences: %s is unreadable (%s); moved to %s, starting from defaults", qPrintable(filePath()),
             qPrintable(reason), qPrintable(target));
    _setAsidePath = target;
    return true;
}

bool JsonFilePreferences::write()
{
    if (!_isWritable) {
        return false;
    }
    nlohmann::json document = _foreign;
    for (const auto& [key, value] : _values.values()) {
        if (const QString* text = std::get_if<QString>(&value)) {
            document[key.toStdString()] = text->toStdString();
        } else {
            document[key.toStdString()] = std::get<bool>(value);
        }
    }
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    if (!QDir().mkpath(_directory)) {
        qWarning("Preferences: cannot create %s", qPrintable(_directory));
        return false;
    }
    QSaveFile file(filePath());
    // Permissions go on the temporary file before any value is written into it.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        qWarning("Preferences: cannot write %s: %s", qPrintable(filePath()), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QString JsonFilePreferences::getString(const QString& key, const QString& defaultValue) const
{
    return _values.getString(key, defaultValue);
}

bool JsonFilePreferences::getBool(const QString& key, bool defaultValue) const
{
    return _values.getBool(key, defaultValue);
}

bool JsonFilePreferences::setString(const QString& key, const QString& value)
{
    _foreign.erase(key.toStdString());
    _values.setString(key, value);
    return write();
}

bool JsonFilePreferences::setBool(const QString& key, bool value)
{
    _foreign.erase(key.toStdString());
    _values.setBool(key, value);
    return write();
}

bool JsonFilePreferences::remove(const QString& key)
{
    _foreign.erase(key.toStdString());
    _values.remove(key);
    return write();
}

bool JsonFilePreferences::contains(const QString& key) const
{
    return _values.contains(key);
}

}  // namespace vlm::app
