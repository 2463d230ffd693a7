#pragma once

#include "util/provider_container.h"
#include "views/widgets/glyph_icon.h"

#include <optional>

#include <QWidget>

class QLabel;

namespace vlm::app {

class SettingsSummaryCard;
class SettingsViewModel;
class ToggleSwitch;

// The settings destination: the status summary, the light palette note, the auto-reconnect
// switch and, outside the test runner, the support check.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(ProviderContainer& providers, QWidget* parent = nullptr);

    SettingsSummaryCard* summary() const { return _summary; }
    ToggleSwitch* autoReconnectSwitch() const { return _autoReconnect; }
    // Null under the test runner.
    QWidget* debugSection() const { return _debugSection; }
    void openSupportCheck();

private:
    void _render();
    QWidget* _infoRow(std::optional<GlyphIcon::Kind> icon, const QString& title, const QString& subtitle,
                      QWidget* trailing, QWidget* parent);

    SettingsViewModel& _viewModel;
    SettingsSummaryCard* _summary = nullptr;
    ToggleSwitch* _autoReconnect = nullptr;
    QWidget* _debugSection = nullptr;
};

}  // namespace vlm::app
