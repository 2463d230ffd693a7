#pragma once

#include "support/scoped_environment.h"

#include <QTemporaryDir>

namespace vlm::testing {

// Points HOME (and the XDG config folder that may rename Documents) at a fresh temporary
// folder for the lifetime of the object, so the Documents folder is <temporary>/Documents.
class TemporaryHome {
public:
    TemporaryHome() = default;
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return _home.path(); }

private:
    QTemporaryDir _home;
    test::ScopedEnvironment _homeVariable{"HOME", _home.path().toLocal8Bit()};
    test::ScopedEnvironment _configVariable{"XDG_CONFIG_HOME", (_home.path() + "/.config").toLocal8Bit()};
};

}  // namespace vlm::testing
