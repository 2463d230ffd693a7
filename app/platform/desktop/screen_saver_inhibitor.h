#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

namespace vlm::app {

// Keeps the display awake while asked to, through the desktop's org.freedesktop.ScreenSaver
// service on the session bus. Calls never wait on the bus. Without a bus or a service it does
// nothing and says so once per run in the log.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

    explicit ScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    // Lets the display sleep again.
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool inhibited);
    bool isInhibited() const { return _cookie.has_value(); }

private:
    void _inhibit();
    void _release();
    void _reportMissing(const QString& reason);

    QDBusConnection _bus;
    bool _isWanted = false;
    bool _isAsking = false;
    std::optional<uint> _cookie;
};

}  // namespace vlm::app
