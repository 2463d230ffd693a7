#pragma once

#include "app/fx_sheet/fx_sheet_lookup.h"
#include "integration/playlist_screen/studio_session.h"
#include "integration/program/main_console.h"
#include "support/rtmp_server.h"
#include "support/studio_start.h"
#include "support/wait_until.h"
#include "util/launch_task.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_store.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/program/program_frame_tap.h"
#include "views/screens/live/console/go_live_flow.h"
#include "views/screens/live/live_video_screen.h"
#include "views/shell/desktop_shell.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/toggle_switch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace vlm::test {

using app::FxTab;
using app::ProgramFx;

// The studio as the velmorant program puts it together, in the Main role on its live console,
// with one channel that publishes to a local nginx; the Effects sheet opened from the console.
class FxStudio {
public:
    bool start(const RtmpServer& server, QString* failure)
    {
        // As the studio's main does: a write to an encoder that just ended must not end the process.
        std::signal(SIGPIPE, SIG_IGN);
        const MainConsole opened = MainConsole::open(studio);
        if (!opened.error.isEmpty()) {
            *failure = opened.error;
            return false;
        }
        camera = opened.camera;
        broadcast = &opened.root->providers().read<app::BroadcastViewModel>();
        live = opened.console;
        shell = studio.find<app::DesktopShell>(QString());
        if (!shell) {
            *failure = QStringLiteral("no desktop shell");
            return false;
        }
        for (const app::BroadcastChannel& channel : broadcast->state().channels)
            app::launch(broadcast->removeChannel(channel.id));
        waitUntil([&]() { return broadcast->state().channels.empty(); });
        broadcast->addChannel(QStringLiteral("Loopback"));
        broadcast->setServerUrl(QString::fromStdString(server.serverUrl()));
        return true;
    }

    app::FxToolbar* openSheet()
    {
        live->showFxSheet();
        waitUntil([&]() { return (toolbar = studio.find<app::FxToolbar>(QString())) && toolbar->isVisible(); });
        app::testing::settleSheet(toolbar);
        return toolbar;
    }

    void closeSheet()
    {
        for (QObject* up = toolbar; up; up = up->parent()) {
            if (auto* sheet = qobject_cast<app::BottomSheet*>(up)) {
                sheet->dismiss();
                break;
            }
        }
        waitUntil([&]() { return toolbar.isNull(); });
    }

    void showTab(FxTab tab) const
    {
        toolbar->selectTab(tab);
        app::testing::settleSheet(toolbar);
    }

    template <class Control>
    Control* trailing(const QString& title) const
    {
        return app::testing::sheetTrailing<Control>(toolbar, title);
    }

    // A chip of a row's sub row, by its tooltip.
    app::FxChip* chip(const QString& tooltip) const
    {
        for (app::FxChip* candidate : toolbar->groups()->findChildren<app::FxChip*>()) {
            if (candidate->toolTip() == tooltip)
                return candidate;
        }
        return nullptr;
    }

    bool choose(app::FxChip* from, const QString& label) const
    {
        const bool chosen = app::testing::chooseInChip(from, label);
        app::testing::settleSheet(toolbar);
        return chosen;
    }

    template <class Dialog>
    Dialog* dialog() const
    {
        return app::testing::shownDialog<Dialog>(&studio.window);
    }

    // Presses the button of whatever dialog shows it.
    bool press(const char* objectName) const
    {
        for (auto* button : studio.window.findChildren<QPushButton*>(QString::fromLatin1(objectName))) {
            if (button->isVisible()) {
                button->click();
                app::testing::settleSheet(toolbar);
                return true;
            }
        }
        return false;
    }

    // Goes live from the console under that stream key, as its go-live button does.
    bool goLive(const QString& streamKey)
    {
        broadcast->setStreamKey(streamKey);
        live->toggleBroadcast();
        return waitUntil([&]() { return broadcast->state().anyLive() && !live->goLiveFlow()->isRunning(); }, 30000);
    }

    bool endLive()
    {
        live->toggleBroadcast();
        return waitUntil([&]() { return !broadcast->state().anyActive() && !live->goLiveFlow()->isRunning(); }, 30000);
    }

    const ProgramFx& fx() const { return camera->state().programFx; }

    // Whether the selected tab lists these rows, once it is built anew.
    bool showsRows(const QStringList& titles) const
    {
        return waitUntil([&]() { return app::testing::sheetRowTitles(toolbar) == titles; });
    }

    std::string rowTitles() const { return app::testing::sheetRowTitles(toolbar).join(QLatin1Char(',')).toStdString(); }

    // What the X server shows of the studio's window, under build/screenshots/fx/.
    void shoot(const char* name) const
    {
        QDir().mkpath(QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/fx"));
        EXPECT_TRUE(studio.screenshot(QStringLiteral("fx/studio_%1_en.png").arg(QString::fromLatin1(name)))) << name;
    }

    static QByteArray preferences()
    {
        QFile file(qEnvironmentVariable("VELMORANT_CONFIG_DIR") + QStringLiteral("/preferences.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The look as the preferences file holds it.
    static std::optional<ProgramFx> savedFx()
    {
        const auto json = nlohmann::json::parse(preferences().toStdString(), nullptr, false);
        const std::string key = app::LocalCameraStore::kProgramFx.toStdString();
        if (!json.is_object() || !json.contains(key) || !json.at(key).is_string())
            return std::nullopt;
        return ProgramFx::fromJson(nlohmann::ordered_json::parse(json.at(key).get<std::string>(), nullptr, false));
    }

    StudioSession studio;
    app::LocalCameraViewModel* camera = nullptr;
    app::BroadcastViewModel* broadcast = nullptr;
    app::LiveVideoScreen* live = nullptr;
    app::DesktopShell* shell = nullptr;
    QPointer<app::FxToolbar> toolbar;
};

// The longest stretch without a new frame from the production tap and its missed deadlines,
// watched from a thread of its own: the tap hands frames over on its pacing thread, so a busy
// UI thread must not read as a gap.
class FrameGaps {
public:
    explicit FrameGaps(const app::DesktopShell& shell) : _tap(shell.productionTap())
    {
        if (!_tap)
            return;
        _droppedBefore = _tap->droppedFrames();
        _watcher = std::thread([this]() {
            QElapsedTimer clock;
            clock.start();
            int delivered = _tap->deliveredFrames();
            qint64 lastMs = 0;
            while (!_isDone) {
                const int now = _tap->deliveredFrames();
                if (now != delivered) {
                    delivered = now;
                    lastMs = clock.elapsed();
                }
                _longestMs = std::max<qint64>(_longestMs, clock.elapsed() - lastMs);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            _elapsedMs = clock.elapsed();
        });
    }

    ~FrameGaps() { stop(); }

    void print(const char* what)
    {
        stop();
        std::printf("FX frames while %s: longest gap %lld ms, %d deadlines missed, over %lld ms\n", what,
                    static_cast<long long>(_longestMs.load()), _tap ? _tap->droppedFrames() - _droppedBefore : -1,
                    static_cast<long long>(_elapsedMs.load()));
    }

private:
    void stop()
    {
        _isDone = true;
        if (_watcher.joinable())
            _watcher.join();
    }

    const app::ProgramFrameTap* _tap;
    int _droppedBefore = 0;
    std::atomic<bool> _isDone{false};
    std::atomic<qint64> _longestMs{0};
    std::atomic<qint64> _elapsedMs{0};
    std::thread _watcher;
};

// One thing the operator does on the studio.
using Step = std::function<void(FxStudio&)>;

// The ways into the sheet's dialogs: a row's switch, a tap on the row, a chip's item, and the
// lower thirds' Add.
inline Step fromSwitch(const char* title, FxTab tab)
{
    return [title, tab](FxStudio& rig) {
        rig.showTab(tab);
        rig.trailing<app::ToggleSwitch>(QString::fromUtf8(title))->click();
    };
}

inline Step fromRow(const char* title, FxTab tab)
{
    return [title, tab](FxStudio& rig) {
        rig.showTab(tab);
        app::testing::tapSheetRow(rig.toolbar, QString::fromUtf8(title));
    };
}

inline Step fromChip(const char* tooltip, const char* item)
{
    return [tooltip, item](FxStudio& rig) {
        rig.showTab(FxTab::graphics);
        ASSERT_TRUE(rig.choose(rig.trailing<app::FxChip>(QString::fromUtf8(tooltip)), QString::fromUtf8(item)));
    };
}

inline void addLowerThird(FxStudio& rig)
{
    rig.showTab(FxTab::branding);
    app::testing::sheetSquare(rig.toolbar, QStringLiteral("Add"))->click();
}

}  // namespace vlm::test
