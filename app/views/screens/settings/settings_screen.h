#pragma once

#include "util/provider_container.h"
#include "views/widgets/glyph_icon.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

#include <QWidget>

class QLabel;

namespace vlm::app {

class SettingsSummaryCard;
class SettingsViewModel;
class ToggleSwitch;
struct DesktopUpdateFlow;

// The settings destination: the status summary, the light palette note, the auto-reconnect
// switch and, outside the test runner, the support check and the manual update check.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(ProviderContainer& providers, QWidget* parent = nullptr);

    SettingsSummaryCard* summary() const { return _summary; }
    ToggleSwitch* autoReconnectSwitch() const { return _autoReconnect; }
    // Null under the test runner.
    QWidget* debugSection() const { return _debugSection; }
    void openSupportCheck();
    // The manual update check: every outcome in a dialog; an offered update records no
    // skipped version.
    QCoro::Task<void> onCheckDesktopUpdate(DesktopUpdateFlow flow);

private:
    QCoro::Task<void> _showUpdateDialog(QString message, QString title);
    void _render();
    QWidget* _infoRow(std::optional<GlyphIcon::Kind> icon, const QString& title, const QString& subtitle,
                      QWidget* trailing, QWidget* parent);

    ProviderContainer& _providers;
    SettingsViewModel& _viewModel;
    SettingsSummaryCard* _summary = nullptr;
    ToggleSwitch* _autoReconnect = nullptr;
    QWidget* _debugSection = nullptr;
};

}  // namespace vlm::app
