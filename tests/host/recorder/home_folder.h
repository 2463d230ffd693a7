#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

namespace vlm::testing {

// Points HOME (and the XDG config folder that may rename Documents) at a fresh temporary
// folder for the lifetime of the object, so the Documents folder is <temporary>/Documents.
class TemporaryHome {
public:
    TemporaryHome() : _home(), _oldHome(read("HOME")), _oldConfig(read("XDG_CONFIG_HOME"))
    {
        ::setenv("HOME", _home.path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (_home.path() + "/.config").toLocal8Bit().constData(), 1);
    }
    ~TemporaryHome()
    {
        restore("HOME", _oldHome);
        restore("XDG_CONFIG_HOME", _oldConfig);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return _home.path(); }

private:
    static std::optional<QByteArray> read(const char* name)
    {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<QByteArray>(QByteArray(value));
    }
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value) {
            ::setenv(name, value->constData(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    QTemporaryDir _home;
    std::optional<QByteArray> _oldHome;
    std::optional<QByteArray> _oldConfig;
};

}  // namespace vlm::testing
