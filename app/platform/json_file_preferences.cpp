#include "json_file_preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm::app {

namespace {

// Far beyond any real preferences file; a larger one is not read into memory.
constexpr qint64 kLargestFile = 16 * 1024 * 1024;
// Deeper documents are refused before anything walks them recursively.
constexpr int kDeepestNesting = 256;

QString unreadableSuffix()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The bytes of path when it is a regular file (a link to one counts) of at most kLargestFile
// bytes; otherwise why not. A FIFO or a device is never waited on nor read.
std::optional<QByteArray> readRegularFile(const QString& path, QString& problem)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    struct stat status {};
    std::optional<QByteArray> bytes;
    if (::fstat(descriptor, &status) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        problem = QStringLiteral("not a regular file");
    } else if (status.st_size > kLargestFile) {
        problem = QStringLiteral("larger than 16 MiB");
    } else {
        QFile file;
        // One byte more than allowed tells a file that grew since fstat.
        if (file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            bytes = file.read(kLargestFile + 1);
        }
        if (!bytes || bytes->size() > kLargestFile) {
            problem = bytes ? QStringLiteral("larger than 16 MiB") : file.errorString();
            bytes.reset();
        }
    }
    ::close(descriptor);
    return bytes;
}

// Whether the JSON text nests arrays and objects deeper than kDeepestNesting; brackets inside
// strings do not count.
bool isNestedTooDeeply(const QByteArray& text)
{
    int depth = 0;
    bool isInString = false;
    bool isEscaped = false;
    for (const char character : text) {
        if (isInString) {
            if (isEscaped) {
                isEscaped = false;
            } else if (character == '\\') {
                isEscaped = true;
            } else if (character == '"') {
                isInString = false;
            }
        } else if (character == '"') {
            isInString = true;
        } else if (character == '[' || character == '{') {
            if (++depth > kDeepestNesting) {
                return true;
            }
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return false;
}

// The file's object, or nothing and why.
std::optional<nlohmann::json> readObject(const QString& path, QString& problem)
{
    const std::optional<QByteArray> content = readRegularFile(path, problem);
    if (!content)
        return std::nullopt;
    const QByteArray& bytes = *content;
    if (isNestedTooDeeply(bytes)) {
        problem = QStringLiteral("nested more than 256 levels deep");
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return document;
}

// The string and bool entries into `values`; the others into `foreign`, when given.
void takeValues(const nlohmann::json& document, MemoryPreferences& values, nlohmann::json* foreign)
{
    for (const auto& [key, value] : document.items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_string()) {
            values.setString(name, QString::fromStdString(value.get<std::string>()));
        } else if (value.is_boolean()) {
            values.setBool(name, value.get<bool>());
        } else if (foreign) {
            qWarning("Preferences: ignoring \"%s\": not a string or bool", key.c_str());
            (*foreign)[key] = value;
        }
    }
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
    struct stat status {};
    if (::lstat(QFile::encodeName(filePath()).constData(), &status) != 0) {
        return;
    }
    QString problem;
    const std::optional<nlohmann::json> document = readObject(filePath(), problem);
    if (!document) {
        setAside(problem);
        return;
    }
    takeValues(*document, _values, &_foreign);
}

MemoryPreferences JsonFilePreferences::peek(const QString& directory)
{
    MemoryPreferences values;
    QString problem;
    if (const std::optional<nlohmann::json> document = readObject(directory + QLatin1Char('/') + QLatin1String(kFileName), problem))
        takeValues(*document, values, nullptr);
    return values;
}

bool JsonFilePreferences::setAside(const QString& reason)
{
    const QString base = filePath() + QStringLiteral(".unreadable-") + unreadableSuffix();
    QString target = base;
    // Never overwrite an earlier set-aside file of the same second.
    for (int attempt = 2; QFile::exists(target); ++attempt) {
        target = base + QLatin1Char('-') + QString::number(attempt);
    }
    // The copy may hold stream keys: only its owner may read it, whatever the original allowed.
    // A link or a special file keeps its mode, which would act on what it points at.
    struct stat status {};
    if (::lstat(QFile::encodeName(filePath()).constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        ::chmod(QFile::encodeName(filePath()).constData(), S_IRUSR | S_IWUSR);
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
