/*
 * Holds the screen saver service's inhibit cookie while keeping awake is wanted. setInhibited
 * records the wish in _isWanted, then either sends an asynchronous Inhibit call, whose reply
 * stores the cookie, or sends UnInhibit with the cookie without waiting. _isAsking keeps a second
 * Inhibit from going out while one is pending, and a reply that comes after the wish was dropped
 * is released at once. Failures go to _reportMissing, which logs at most once per process through
 * a file-scope flag shared by every instance.
 */
#include "platform/desktop/screen_saver_inhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace vlm::app {

namespace {

constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";

QDBusMessage screenSaverCall(const char* method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(ScreenSaverInhibitor::kService),
                                          QString::fromLatin1(ScreenSaverInhibitor::kPath),
                                          QString::fromLatin1(kScreenSaverInterface), QString::fromLatin1(method));
}

// Once per run, however many screens come and go.
bool hasReportedMissingScreenSaver = false;

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QObject* parent) : QObject(parent), _bus(std::move(bus))
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    _isWanted = false;
    _release();
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    _isWanted = inhibited;
    if (inhibited)
        _inhibit();
    else
        _release();
}

void ScreenSaverInhibitor::_inhibit()
{
    // Repeated requests send nothing while a cookie is held or an answer is awaited.
    if (_cookie || _isAsking)
        return;
    if (!_bus.isConnected()) {
        _reportMissing(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage message = screenSaverCall("Inhibit");
    message << QStringLiteral("VELMORANT") << QStringLiteral("A node camera is on screen");
    _isAsking = true;
    // The watcher is parented to this object and is deleted through deleteLater once its reply is
    // handled.
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        _isAsking = false;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            _reportMissing(reply.error().message());
            return;
        }
        _cookie = reply.value();
        // Left again while the answer was on its way.
        if (!_isWanted)
            _release();
    });
}

void ScreenSaverInhibitor::_release()
{
    if (!_cookie)
        return;
    QDBusMessage message = screenSaverCall("UnInhibit");
    message << *_cookie;
    // The cookie is cleared before sending, so isInhibited is false at once; the UnInhibit reply
    // is neither awaited nor checked.
    _cookie.reset();
    _bus.send(message);
}

void ScreenSaverInhibitor::_reportMissing(const QString& reason)
{
    // std::exchange returns the earlier value, so only the first caller gets past here.
    if (std::exchange(hasReportedMissingScreenSaver, true))
        return;
    qInfo().noquote() << "Keep-awake is not available:" << reason;
}

}  // namespace vlm::app
