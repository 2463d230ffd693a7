/*
 * Puts a tray icon with a two-entry menu, one to show the window and one to quit, and forwards
 * clicks to callbacks stored by initialize. The menu starts with English labels, and updateLabels
 * switches them to the active language, rebuilding the menu only when a label changes. A
 * file-level pointer records the most recently constructed service for instance().
 */
#include "desktop_tray_service.h"

#include "l10n/app_localizations.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace vlm::app {

namespace {

// Points at the most recently constructed service, and is cleared only by the destructor of the
// service it points at.
DesktopTrayService* liveTrayService = nullptr;

QString showLabelFor(const AppLocalizations& localizations)
{
    // isThai chooses between the Thai and the English label; every other language gets English.
    return localizations.isThai() ? QStringLiteral("แสดงหน้าต่าง") : QStringLiteral("Show window");
}

QString quitLabelFor(const AppLocalizations& localizations)
{
    return localizations.isThai() ? QStringLiteral("ออกจาก VELMORANT") : QStringLiteral("Quit VELMORANT");
}

}  // namespace

DesktopTrayService::DesktopTrayService(TrayAvailability trayAvailable, QString iconResource, QObject* parent)
    : QObject(parent), _trayAvailable(std::move(trayAvailable)), _iconResource(std::move(iconResource))
{
    // When no check is given, the platform's own tray availability is used.
    if (!_trayAvailable)
        _trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    liveTrayService = this;
}

DesktopTrayService::~DesktopTrayService()
{
    if (liveTrayService == this)
        liveTrayService = nullptr;
    // Because _icon is a QPointer, an icon already destroyed reads as null, and the delete does
    // nothing.
    delete _icon;
}

DesktopTrayService* DesktopTrayService::instance()
{
    return liveTrayService;
}

void DesktopTrayService::initialize(std::function<void()> onShow, std::function<void()> onQuit)
{
    _onShow = std::move(onShow);
    _onQuit = std::move(onQuit);
    // Callbacks are replaced on every call, but a service that is already ready is not rebuilt.
    if (_ready)
        return;
    const QIcon icon(_iconResource);
    // With no tray, or an icon resource that loaded no sizes, the service stays not ready, so a
    // later call can try again.
    if (!_trayAvailable() || icon.availableSizes().isEmpty())
        return;
    _icon = new QSystemTrayIcon(icon, this);
    _icon->setToolTip(QStringLiteral("VELMORANT"));
    connect(_icon, &QSystemTrayIcon::activated, this, &DesktopTrayService::_onActivated);
    _menu = std::make_unique<QMenu>();
    _applyMenu(QStringLiteral("Show window"), QStringLiteral("Quit VELMORANT"));
    _icon->show();
    // Readiness depends on whether the shown icon is actually visible, not on whether it was
    // created.
    _ready = _icon->isVisible();
    if (!_ready) {
        // On failure the icon and menu are torn down, so the next initialize starts from scratch.
        delete _icon;
        _menu.reset();
    }
}

void DesktopTrayService::updateLabels(const AppLocalizations& localizations)
{
    if (!_ready)
        return;
    const QString showLabel = showLabelFor(localizations);
    const QString quitLabel = quitLabelFor(localizations);
    // Compares with the labels last applied, so repeated calls with the same language do not
    // rebuild the menu.
    if (showLabel != _showLabel || quitLabel != _quitLabel)
        _applyMenu(showLabel, quitLabel);
}

void DesktopTrayService::onTrayMenuItemClick(const QString& key)
{
    // Unknown keys, or keys whose callback is empty, do nothing.
    if (key == kOpenKey && _onShow)
        _onShow();
    else if (key == kQuitKey && _onQuit)
        _onQuit();
}

void DesktopTrayService::_applyMenu(const QString& showLabel, const QString& quitLabel)
{
    // clear deletes the actions the menu owns, and their triggered connections go with them, so
    // rebuilding does not pile up entries.
    _menu->clear();
    const auto addEntry = [this](const QString& key, const QString& label) {
        QAction* action = _menu->addAction(label);
        action->setData(key);
        // The key is captured by value, so each action reports its own key.
        connect(action, &QAction::triggered, this, [this, key] { onTrayMenuItemClick(key); });
    };
    addEntry(kOpenKey, showLabel);
    _menu->addSeparator()->setEnabled(false);
    addEntry(kQuitKey, quitLabel);
    _icon->setContextMenu(_menu.get());
    _showLabel = showLabel;
    _quitLabel = quitLabel;
}

void DesktopTrayService::_onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button's menu is the context menu, which the tray pops up itself.
    if (reason == QSystemTrayIcon::Trigger && _onShow)
        _onShow();
}

}  // namespace vlm::app
