#include "platform/audio_bridge.h"
#include "services/support/desktop_support_prober.h"
#include "support/in_process_hosts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace vlm::app {
namespace {

TEST(DeviceStatusOnRealHost, TheSupportCheckAsksTheHostForItsDevices)
{
    test::InProcessHosts hosts;
    hosts.start();
    AudioBridge bridge(&hosts.appMessenger(), true);

    QTemporaryDir documents;
    auto sources = DesktopSupportProber::systemSources();
    sources.recordingsFolder = documents.filePath(QStringLiteral("Recordings"));
    sources.audioStatus = [&bridge](DesktopSupportProber::AudioStatusReply reply) {
        [](AudioBridge& bridge, DesktopSupportProber::AudioStatusReply reply) -> QCoro::Task<void> {
            const auto status = co_await bridge.deviceStatus();
            reply(status ? std::optional<QString>(status->outputBackend) : std::nullopt,
                  status && status->hasCaptureDevice);
        }(bridge, std::move(reply));
    };
    DesktopSupportProber prober(sources);
    prober.start();
    ASSERT_TRUE(test::waitUntil([&] { return prober.isFinished(); }, 15000));
    // VELMORANT_AUDIO=null: the null device plays, and its looped microphone counts as capture.
    EXPECT_EQ(prober.probes().outputBackend, std::optional<QString>(QStringLiteral("null")));
    EXPECT_TRUE(prober.probes().hasCaptureDevice);
    const DesktopSupportReport report = DesktopSupportCheck::run(prober.probes());
    EXPECT_EQ(report.items[1].status, DesktopSupportStatus::partial);
    EXPECT_EQ(report.items[2].status, DesktopSupportStatus::ok);
    EXPECT_EQ(report.items[3].status, DesktopSupportStatus::ok);
    std::printf("%s\n", qPrintable(report.items[1].detail));
    hosts.stop();
}

}  // namespace
}  // namespace vlm::app
