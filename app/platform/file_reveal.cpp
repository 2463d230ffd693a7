/*
 * Shows a file to the user as a coroutine: it checks that the file exists, asks the session bus's
 * FileManager1 service to show its URI, and on failure opens the containing folder through
 * QDesktopServices. The URI goes on the clipboard only when one of those two succeeded; otherwise
 * the result is failed and the clipboard is left alone.
 */
#include "platform/file_reveal.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace vlm::app {

namespace {

// A file manager that does not answer within this time counts as absent.
constexpr int kCallTimeoutMs = 3000;

QCoro::Task<bool> showInFileManager(QUrl uri)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, here an empty string.
    message << QStringList{uri.toString(QUrl::FullyEncoded)} << QString();
    // The timeout bounds the wait; the watcher belongs to the coroutine and is destroyed when it
    // ends.
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(message, kCallTimeoutMs));
    // A call that has already finished would not emit finished again, so it is not awaited.
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return !watcher->isError();
}

void putOnClipboard(const QUrl& uri)
{
    // QClipboard takes ownership of the data; it carries both the URL and its text form, so
    // text-only targets can still paste it.
    auto* data = new QMimeData();
    data->setUrls({uri});
    data->setText(uri.toString(QUrl::FullyEncoded));
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

QCoro::Task<FileReveal::Result> FileReveal::reveal(QString filePath)
{
    const QFileInfo file(filePath);
    if (!file.exists())
        co_return Result::failed;
    const QUrl uri = QUrl::fromLocalFile(file.absoluteFilePath());
    const bool shown = co_await showInFileManager(uri);
    Result result = Result::shownInFileManager;
    if (!shown) {
        const QUrl folder = QUrl::fromLocalFile(file.absolutePath());
        // If the folder cannot be opened either, the clipboard is not touched.
        if (!QDesktopServices::openUrl(folder))
            co_return Result::failed;
        result = Result::openedFolder;
    }
    putOnClipboard(uri);
    co_return result;
}

}  // namespace vlm::app
