#pragma once

#include "platform/preferences.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

namespace vlm::app {

enum class ThemeMode { light };

struct SettingsState {
    // The studio keeps its own light palette.
    ThemeMode themeMode = ThemeMode::light;
    bool monitorEnabled = false;
    // Whether a broadcast reconnects after a drop; true until a saved "off" is read.
    bool autoReconnect = true;

    bool operator==(const SettingsState&) const = default;
};

// The user's settings. Its load reads the store synchronously at creation, so whoever
// creates it (the first channel start of a run, say) already sees the saved values.
class SettingsViewModel : public StateNotifier<SettingsState> {
    Q_OBJECT
public:
    inline static const QString kAutoReconnectKey = QStringLiteral("settings.autoReconnect");
    inline static const QString kThemeModeKey = QStringLiteral("settings.themeMode");
    inline static const QString kMonitorEnabledKey = QStringLiteral("settings.monitorEnabled");

    explicit SettingsViewModel(Preferences& preferences, QObject* parent = nullptr);
    ~SettingsViewModel() override;

    // Registers the view model: made on its first read, from the container's preferences.
    static void provide(ProviderContainer& providers);

    // Publishes at once, then stores the choice.
    void setAutoReconnect(bool value);

private:
    void _load();

    Preferences& _preferences;
};

}  // namespace vlm::app
