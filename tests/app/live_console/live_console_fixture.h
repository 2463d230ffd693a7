#pragma once

#include "app/shell/shell_fixture.h"
#include "views/screens/live/console/director_console.h"
#include "views/screens/live/live_video_screen.h"

#include <memory>

namespace vlm::app::testing {

// A live console on the studio's view models, the scripted host and a Main with `cameras`
// device cameras of its own.
class LiveConsoleFixture : public ShellFixture {
protected:
    LiveVideoScreen& makeConsole(int width, int height = 720)
    {
        screen = std::make_unique<LiveVideoScreen>(providers, LiveVideoScreen::Bridges{audio, broadcastBridge},
                                                   LiveVideoScreen::Actions{});
        screen->resize(width, height);
        screen->show();
        vlm::test::waitUntil([&]() { return screen->isVisible(); });
        vlm::test::pumpEvents(30);
        return *screen;
    }

    void beMainWithCameras(int cameras)
    {
        LocalCameraVmState next = camera().state();
        next.role = LocalCameraRole::main;
        next.localCameras.clear();
        for (int index = 1; index <= cameras; ++index) {
            LocalCameraSource source;
            source.id = "cam" + std::to_string(index);
            source.name = "Camera " + std::to_string(index);
            source.kind = LocalCameraSourceKind::deviceCamera;
            next.localCameras.push_back(source);
        }
        next.localActiveCameraId = "cam1";
        camera().setState(next);
    }

    // The host calls of the broadcast channel, program frames left out.
    std::vector<std::string> broadcastCalls() const
    {
        std::vector<std::string> methods;
        for (const auto& call : host.calls()) {
            if (call.method != "appendProgramVideoFrame" && call.channel == BroadcastBridge::kMethodChannel)
                methods.push_back(call.method);
        }
        return methods;
    }

    // A fresh broadcast view model starts with a channel of its own.
    void removeAllChannels()
    {
        for (const BroadcastChannel& channel : broadcast().state().channels)
            launch(broadcast().removeChannel(channel.id));
        vlm::test::waitUntil([&]() { return broadcast().state().channels.empty(); });
    }

    void TearDown() override
    {
        screen.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<LiveVideoScreen> screen;
};

}  // namespace vlm::app::testing
