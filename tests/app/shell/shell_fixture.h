#pragma once

#include "app/start/start_fixture.h"
#include "app/widget_input.h"
#include "platform/broadcast_bridge.h"
#include "support/fake_audio_bridge.h"
#include "support/fake_host.h"
#include "util/launch_task.h"
#include "viewmodels/broadcast_view_model.h"
#include "views/shell/desktop_shell.h"
#include "views/tour/coach_marks.h"

#include <memory>

namespace vlm::app::testing {

// An audio bridge that counts the microphone preview references it was asked for and
// given back, answering each start with `answer`, after `holding` is released if set.
class PreviewCountingAudioBridge : public vlm::test::FakeAudioBridge {
public:
    QCoro::Task<bool> startMicPreview() override
    {
        ++starts;
        if (holdStarts) {
            auto gate = std::make_shared<CompletionGate>();
            heldStarts.push_back(gate);
            co_await gate->wait();
        }
        co_return answer;
    }
    QCoro::Task<void> stopMicPreview() override
    {
        ++stops;
        co_return;
    }

    bool answer = true;
    bool holdStarts = false;
    std::vector<std::shared_ptr<CompletionGate>> heldStarts;
    int starts = 0;
    int stops = 0;
};

// The studio's view models with the broadcast one on a scripted host whose bridge can carry
// program video, and a desktop shell over them.
class ShellFixture : public StartFixture {
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        BroadcastViewModel::provide(providers, broadcastBridge);
        providers.read<Preferences>().setBool(kLiveCoachMarksSeenKey, true);
        ASSERT_TRUE(loadCamera());
    }

    void TearDown() override
    {
        shell.reset();
        StartFixture::TearDown();
    }

    DesktopShell& makeShell(int width = 1280, int height = 800)
    {
        shell = std::make_unique<DesktopShell>(providers, DesktopShell::Bridges{audio, broadcastBridge}, nullptr,
                                               [this]() { ++resumes; });
        shell->resize(width, height);
        shell->show();
        vlm::test::waitUntil([&]() { return shell->isVisible(); });
        vlm::test::pumpEvents(30);
        return *shell;
    }

    // A channel in the connecting state, as the host's first event makes it.
    void setChannelActive(bool active)
    {
        BroadcastVmState next = broadcast().state();
        ChannelRuntime runtime;
        runtime.state = active ? BroadcastState::connecting : BroadcastState::idle;
        next.runtimes.set(QStringLiteral("alpha"), runtime);
        broadcast().setState(next);
    }

    void setProgram(bool videoOut, ProgramCaptureTarget target, ProgramAspect aspect)
    {
        LocalCameraVmState next = camera().state();
        next.programFx.videoOutEnabled = videoOut;
        next.programFx.captureTarget = target;
        next.programFx.aspect = aspect;
        camera().setState(next);
    }

    // Program video wanted with the given target, as going live with video does it.
    void goLiveWithVideo(ProgramCaptureTarget target, ProgramAspect aspect = ProgramAspect::landscape16x9)
    {
        setProgram(true, target, aspect);
        launch(broadcastBridge.startProgramVideo(1280, 720));
        setChannelActive(true);
    }

    std::vector<vlm::test::FakeHost::Call> framesSent() const
    {
        std::vector<vlm::test::FakeHost::Call> frames;
        for (const vlm::test::FakeHost::Call& call : host.calls()) {
            if (call.method == "appendProgramVideoFrame")
                frames.push_back(call);
        }
        return frames;
    }

    BroadcastViewModel& broadcast() { return providers.read<BroadcastViewModel>(); }

    vlm::test::FakeHost host;
    BroadcastBridge broadcastBridge{&host.appMessenger(), true};
    PreviewCountingAudioBridge audio;
    int resumes = 0;
    std::unique_ptr<DesktopShell> shell;
};

}  // namespace vlm::app::testing
