#pragma once

#include "update_test_server.h"

#include "services/update/desktop_update_download_exception.h"
#include "services/update/desktop_update_service.h"
#include "support/scoped_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vlm::test {

// A private temporary folder as TMPDIR, and services with short limits for the loopback tests.
// The operation's failure message, empty when it succeeded. Awaited here because
// QCoro::waitFor does not return from a task that ended with an exception.
template <typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (const app::DesktopUpdateDownloadException& failure) {
        co_return failure.message();
    }
    co_return QString();
}

class UpdateServiceFixture : public ::testing::Test {
protected:
    static constexpr int kShortTimeoutMs = 300;

    UpdateServiceFixture()
        : _tmpdir("TMPDIR", _temporary.path().toUtf8())
    {
    }

    app::DesktopUpdateService::Settings settingsFor(const QString& manifestUrl) const
    {
        app::DesktopUpdateService::Settings settings;
        settings.manifestUrl = manifestUrl;
        settings.currentVersion = QStringLiteral("1.5.7+38");
        settings.profile = app::DesktopUpdatePlatformProfile::linuxProfile();
        settings.timeoutMs = kShortTimeoutMs;
        settings.exitApplication = [](int) { ADD_FAILURE() << "the application was told to quit"; };
        return settings;
    }

    std::unique_ptr<app::DesktopUpdateService> serviceFor(const QString& manifestUrl) const
    {
        return std::make_unique<app::DesktopUpdateService>(settingsFor(manifestUrl));
    }

    // What the service left in TMPDIR.
    QStringList temporaryEntries() const
    {
        return QDir(_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QString temporaryPath() const { return _temporary.path(); }

    static QString sha256Of(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

private:
    QTemporaryDir _temporary;
    ScopedEnvironment _tmpdir;
};

}  // namespace vlm::test
