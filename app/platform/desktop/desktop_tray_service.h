#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;

namespace vlm::app {

class AppLocalizations;

// The studio's icon in the system tray, with a menu to show the window again or quit.
// Runs on the UI thread.
class DesktopTrayService : public QObject {
    Q_OBJECT
public:
    using TrayAvailability = std::function<bool()>;
    inline static const QString kIconResource = QStringLiteral(":/assets/icon/app_icon.png");
    inline static const QString kOpenKey = QStringLiteral("open");
    inline static const QString kQuitKey = QStringLiteral("quit");

    explicit DesktopTrayService(TrayAvailability trayAvailable = {}, QString iconResource = kIconResource,
                                QObject* parent = nullptr);
    ~DesktopTrayService() override;

    // The one the desktop start-up made, or null.
    static DesktopTrayService* instance();

    // Keeps the callbacks (a later call replaces them) and, the first time it succeeds, puts
    // the icon with its English menu into the tray. A failure leaves the service not ready.
    void initialize(std::function<void()> onShow, std::function<void()> onQuit);
    // Relabels the menu in the active language; rebuilds it only when a label changed.
    void updateLabels(const AppLocalizations& localizations);
    void onTrayMenuItemClick(const QString& key);

    bool isReady() const { return _ready; }
    QSystemTrayIcon* trayIcon() const { return _icon; }
    QMenu* menu() const { return _menu.get(); }

private:
    void _applyMenu(const QString& showLabel, const QString& quitLabel);
    void _onActivated(QSystemTrayIcon::ActivationReason reason);

    TrayAvailability _trayAvailable;
    QString _iconResource;
    bool _ready = false;
    std::function<void()> _onShow;
    std::function<void()> _onQuit;
    QString _showLabel;
    QString _quitLabel;
    std::unique_ptr<QMenu> _menu;
    QPointer<QSystemTrayIcon> _icon;
};

}  // namespace vlm::app
