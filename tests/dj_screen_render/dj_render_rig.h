#pragma once

#include "output_dump.h"

#include "app/widget_input.h"
#include "channel_hosts.h"
#include "support/in_process_hosts.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/json_file_preferences.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/dj/dj_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "views/screens/dj/deck_panel.h"
#include "views/screens/dj/dj_mode_screen.h"
#include "views/widgets/bottom_sheet.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <optional>

namespace vlm::test {

// The DJ screen in a 1280x720 window with its real view model, on the real audio host in
// this process: the null device appends what it plays to a dump file, tone files A (440 Hz)
// and B (660 Hz) lie in a fresh home folder, and every call to the host is traced.
class DjRenderRig : public ::testing::Test {
protected:
    static constexpr double kToneA = 440.0;
    static constexpr double kToneB = 660.0;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        configDir = home.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(configDir));
        _environment.emplace_back("VELMORANT_AUDIO", "null");
        dump = OutputDump(home.filePath(QStringLiteral("out.raw")));
        _environment.emplace_back("VELMORANT_NULL_OUT", dump.path().toUtf8());
        _environment.emplace_back("VELMORANT_CONFIG_DIR", configDir.toUtf8());
        _environment.emplace_back("HOME", home.path().toUtf8());
        toneA = home.filePath(QStringLiteral("tone A.wav"));
        toneB = home.filePath(QStringLiteral("tone B.wav"));
        ASSERT_TRUE(writeToneWav(toneA, 60.0, kToneA));
        ASSERT_TRUE(writeToneWav(toneB, 60.0, kToneB));
        app::AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    }

    void TearDown() override
    {
        stop();
        app::AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    // As the studio quits: the screen goes, the view models are disposed (pending saves
    // written), then the host is taken down.
    void stop()
    {
        if (!providers)
            return;
        window.reset();
        screen = nullptr;
        // Let replies in flight land while the view models still exist.
        providers->read<app::DjViewModel>().dispose();
        pumpEvents(300);
        providers->dispose();
        providers.reset();
        bridge.reset();
        hosts.reset();
    }

    // Saved DJ settings, as a previous run would have left them.
    void seedSettings(const QString& json)
    {
        app::JsonFilePreferences preferences(configDir);
        ASSERT_TRUE(preferences.setString(app::DjViewModel::kSettingsKey, json));
    }

    void start(int width = 1280, int height = 720)
    {
        hosts = std::make_unique<ChannelHosts>(pair.host());
        bridge = std::make_unique<app::AudioBridge>(&messenger, true);
        const QString folder = configDir;
        providers = std::make_unique<app::ProviderContainer>();
        providers->provide<app::Preferences>(
            [folder](app::ProviderContainer&) { return std::make_unique<app::JsonFilePreferences>(folder); });
        app::PlaylistLibraryViewModel::provide(*providers);
        app::AudioViewModel::provide(*providers, *bridge);
        app::DjViewModel::provide(*providers, *bridge);
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("DJ"));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new app::DjModeScreen(*providers, window.get());
        layout->addWidget(screen);
        window->setGeometry(0, 0, width, height);
        window->show();
        ASSERT_TRUE(waitUntil([&]() { return window->isVisible() && vm().isLoaded(); }, 5000));
        pumpEvents(100);
    }

    app::DjViewModel& vm() { return providers->read<app::DjViewModel>(); }
    app::DeckPanel* panel(const QString& deck) { return screen->panel(deck); }

    // The now-playing queue the load sheet offers.
    void queue(const std::vector<app::AudioTrack>& tracks)
    {
        providers->read<app::AudioViewModel>().loadPlaylistTracks(tracks);
    }

    app::AudioTrack track(const QString& id, const QString& title, const QString& path, double bpm,
                          const QString& artist = QStringLiteral("VELMORANT Test Tones"))
    {
        return app::AudioTrack{id, title, artist, path, 0.0, bpm};
    }

    // Load, then a queue row, as the user taps them.
    void loadFromQueue(const QString& deck, int row)
    {
        app::testing::clickWidget(panel(deck)->loadButton());
        ASSERT_TRUE(waitUntil([&]() { return screen->loadSheet() != nullptr; }));
        auto* entry = screen->loadSheet()->findChild<QWidget*>(QStringLiteral("queueRow%1").arg(row));
        ASSERT_NE(entry, nullptr);
        const QString before = vm().state().deck(deck).track ? vm().state().deck(deck).track->id : QString();
        app::testing::clickWidget(entry);
        ASSERT_TRUE(waitUntil([&]() {
            const auto& loaded = vm().state().deck(deck).track;
            return loaded && loaded->id != before;
        }, 5000));
    }

    // Load, "Pick Audio Files", then the file in the dialog.
    void loadFile(const QString& deck, const QString& path)
    {
        app::testing::clickWidget(panel(deck)->loadButton());
        ASSERT_TRUE(waitUntil([&]() { return screen->loadSheet() != nullptr; }));
        auto* pick = screen->loadSheet()->findChild<QWidget*>(QStringLiteral("pickFiles"));
        ASSERT_NE(pick, nullptr);
        app::testing::clickWidget(pick);
        ASSERT_TRUE(waitUntil([&]() { return screen->fileDialog() != nullptr && screen->fileDialog()->isVisible(); }));
        QFileDialog* dialog = screen->fileDialog();
        dialog->selectFile(path);
        // Accept as its Open button does.
        static_cast<QDialog*>(dialog)->accept();
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        app::testing::clickWidget(widget);
    }

    // Lets a change reach the output, then measures the tones over the next half second.
    std::vector<double> measure(const std::vector<double>& frequencies)
    {
        pumpEvents(250);
        const qint64 first = dump.frames();
        waitUntil([&]() { return dump.frames() >= first + 24000; }, 3000);
        const auto samples = dump.left(first, 24000);
        std::vector<double> amplitudes;
        for (const double frequency : frequencies)
            amplitudes.push_back(toneAmplitude(samples, frequency));
        return amplitudes;
    }

    std::size_t callCount(const std::string& method)
    {
        return messenger.callsOf(app::AudioBridge::kMethodChannel, method).size();
    }

    // What the X server shows of the window, under build/screenshots/.
    QString screenshot(const QString& name)
    {
        pumpEvents(300);
        const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/dj_") + name + QStringLiteral(".png");
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window->winId());
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
        return path;
    }

    QTemporaryDir home;
    QString configDir;
    QString toneA;
    QString toneB;
    OutputDump dump{QString()};
    engine::MessengerPair pair;
    CallLogMessenger messenger{pair.app()};
    std::unique_ptr<ChannelHosts> hosts;
    std::unique_ptr<app::AudioBridge> bridge;
    std::unique_ptr<app::ProviderContainer> providers;
    std::unique_ptr<QWidget> window;
    app::DjModeScreen* screen = nullptr;

private:
    std::list<ScopedEnvironment> _environment;
};

}  // namespace vlm::test
