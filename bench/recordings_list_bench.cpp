// The recordings screen listing a thousand files: the time from the refresh tap until the
// first page of rows is shown, and until every row is made. Target: the first page within
// 500 ms. The screen runs on its real view models with a scripted host behind the channels;
// the figures are printed beside the target, never checked.
#include "l10n/app_localizations.h"
#include "platform/audio_bridge.h"
#include "platform/broadcast_bridge.h"
#include "platform/memory_preferences.h"
#include "platform/recording_bridge.h"
#include "support/fake_host.h"
#include "support/wait_until.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/playlist_library_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/screens/recordings/recording_row.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/screens/recordings/recordings_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace vlm::app {
namespace {

constexpr int kFiles = 1000;
constexpr int kRounds = 5;

struct Figures {
    qint64 firstPageMs = -1;
    qint64 allRowsMs = -1;
};

Figures listOnce()
{
    QTemporaryDir documents;
    const QString root = documents.path();
    const QString folder = root + QStringLiteral("/Recordings");
    test::FakeHost host;
    MemoryPreferences preferences;
    AudioBridge audioBridge{&host.appMessenger(), true};
    BroadcastBridge broadcastBridge{&host.appMessenger(), true};
    RecordingBridge recordingBridge{&host.appMessenger(), true, folder};
    ProviderContainer providers;
    providers.provide<PlaylistLibraryViewModel>([&](ProviderContainer&) {
        return std::make_unique<PlaylistLibraryViewModel>(preferences, [root]() { return std::optional(root); });
    });
    providers.provide<AudioViewModel>([&](ProviderContainer&) {
        AudioViewModelEnvironment environment;
        environment.documentsDirectory = [root]() { return std::optional(root); };
        return std::make_unique<AudioViewModel>(audioBridge, preferences, [](const QString&, double) {}, environment);
    });
    providers.provide<BroadcastViewModel>([&](ProviderContainer&) {
        return std::make_unique<BroadcastViewModel>(broadcastBridge, preferences, []() { return true; });
    });
    providers.provide<RecordingViewModel>([&](ProviderContainer&) {
        return std::make_unique<RecordingViewModel>(recordingBridge, []() { return true; });
    });
    host.setDefaultSuccess("micPreviewStart", engine::EncodableValue(true));

    Figures figures;
    {
        RecordingsScreen screen(providers, audioBridge);
        screen.resize(1000, 900);
        screen.show();
        test::pumpEvents(50);
        engine::EncodableList listed;
        for (int index = 0; index < kFiles; ++index) {
            listed.push_back(engine::EncodableValue(engine::EncodableMap{
                {"filePath", QStringLiteral("%1/take_%2.wav").arg(folder).arg(index).toStdString()},
                {"fileName", QStringLiteral("take_%1.wav").arg(index).toStdString()},
                {"sizeBytes", 1024 * index},
                {"createdAtMs", 1700000000000LL + index}}));
        }
        host.setDefaultSuccess("listFiles", engine::EncodableValue(listed));
        RecordingsLibrary* library = screen.library();
        QElapsedTimer timer;
        timer.start();
        library->refreshButton()->click();
        if (test::waitUntil([&]() {
                return library->rows().size() >= RecordingsLibrary::kFirstRows &&
                       library->rows().back()->mapTo(&screen, QPoint(0, 0)).y() > screen.height();
            }, 30000))
            figures.firstPageMs = timer.elapsed();
        if (test::waitUntil([&]() { return library->rows().size() == kFiles; }, 60000))
            figures.allRowsMs = timer.elapsed();
    }
    providers.dispose();
    return figures;
}

}  // namespace
}  // namespace vlm::app

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the studio's main: the recordings preview needs the ffmpeg media backend.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication application(argc, argv);
    vlm::app::AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    std::vector<qint64> firstPage;
    std::vector<qint64> allRows;
    for (int round = 0; round < vlm::app::kRounds; ++round) {
        const vlm::app::Figures figures = vlm::app::listOnce();
        if (figures.firstPageMs < 0 || figures.allRowsMs < 0) {
            std::fprintf(stderr, "round %d: the list never showed every row\n", round + 1);
            return 1;
        }
        firstPage.push_back(figures.firstPageMs);
        allRows.push_back(figures.allRowsMs);
    }
    std::sort(firstPage.begin(), firstPage.end());
    std::sort(allRows.begin(), allRows.end());
    std::printf("%d recordings, median of %d rounds: first page shown in %lld ms (target 500 ms), "
                "every row made in %lld ms\n",
                vlm::app::kFiles, vlm::app::kRounds, static_cast<long long>(firstPage[firstPage.size() / 2]),
                static_cast<long long>(allRows[allRows.size() / 2]));
    return 0;
}
