// The node's MJPEG publisher: CPU time of this process per viewer at eight frames a second.
// Viewers are curl processes reading the stream over loopback, so their own time is not
// counted. The synthetic camera's drawing is measured alone first and taken off: a real
// camera hands its frames over ready. Target: at most 2 % of one core per viewer, 8 viewers.
#include "bench_support.h"
#include "services/camera/synthetic_camera_backend.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using vlm::app::LocalCameraMjpegPublisher;
using vlm::app::SyntheticCameraBackend;

constexpr int kMeasureMs = 10000;
constexpr int kSettleMs = 1000;
constexpr double kTargetPercentPerViewer = 2.0;

void runEventsFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Percent of one core this process used while the event loop ran for the measuring time.
double measureCpuPercent()
{
    QElapsedTimer wall;
    const double before = vlm::bench::ownProcessorSeconds();
    wall.start();
    runEventsFor(kMeasureMs);
    return 100.0 * (vlm::bench::ownProcessorSeconds() - before) / (wall.elapsed() / 1000.0);
}

double cameraAlonePercent(SyntheticCameraBackend& backend)
{
    QString error;
    const auto stream = backend.open(backend.devices().front(), LocalCameraMjpegPublisher::kPresetSize, error);
    runEventsFor(kSettleMs);
    return measureCpuPercent();
}

struct Figures {
    double percent = 0.0;
    double framesPerSecondPerViewer = 0.0;
};

Figures publisherWith(SyntheticCameraBackend& backend, int viewers)
{
    LocalCameraMjpegPublisher publisher(backend, []() -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("127.0.0.1");
    });
    publisher.setPreferredPort(0);
    auto start = publisher.start(QString());
    while (!start.isReady())
        runEventsFor(10);
    const std::optional<QString> url = QCoro::waitFor(start);
    if (!url) {
        std::fprintf(stderr, "publisher did not start: %s\n", qPrintable(publisher.lastError().value_or(QString())));
        return {};
    }
    QTemporaryDir folder;
    std::vector<std::unique_ptr<QProcess>> curls;
    for (int viewer = 0; viewer < viewers; ++viewer) {
        auto curl = std::make_unique<QProcess>();
        curl->start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-N"), QStringLiteral("-o"),
                                             folder.filePath(QString::number(viewer)), *url});
        curls.push_back(std::move(curl));
    }
    runEventsFor(kSettleMs);
    std::vector<qint64> partsBefore;
    const auto partsSoFar = [&](int viewer) {
        QFile file(folder.filePath(QString::number(viewer)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("--velmorantframe") : 0;
    };
    for (int viewer = 0; viewer < viewers; ++viewer)
        partsBefore.push_back(partsSoFar(viewer));
    Figures figures;
    figures.percent = measureCpuPercent();
    qint64 parts = 0;
    for (int viewer = 0; viewer < viewers; ++viewer)
        parts += partsSoFar(viewer) - partsBefore[viewer];
    figures.framesPerSecondPerViewer = viewers > 0 ? parts / (kMeasureMs / 1000.0) / viewers : 0.0;
    for (auto& curl : curls) {
        curl->kill();
        curl->waitForFinished();
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    SyntheticCameraBackend backend;
    const double camera = cameraAlonePercent(backend);
    std::printf("synthetic camera alone: %.2f %% of one core (taken off below)\n", camera);
    std::printf("%-8s %-22s %-16s %-22s %s\n", "viewers", "publisher % of a core", "frames/s/viewer",
                "% of a core per viewer", "target per viewer");
    for (const int viewers : {0, 1, 8}) {
        const Figures figures = publisherWith(backend, viewers);
        const double publisher = figures.percent - camera;
        if (viewers == 0) {
            std::printf("%-8d %-22.2f %-16s %-22s %s\n", viewers, publisher, "-", "-", "-");
            continue;
        }
        std::printf("%-8d %-22.2f %-16.1f %-22.2f <= %.1f\n", viewers, publisher, figures.framesPerSecondPerViewer,
                    publisher / viewers, kTargetPercentPerViewer);
    }
    return 0;
}
