// The node's MJPEG publisher: CPU time of this process per viewer at eight frames a second.
// Viewers are curl processes reading the stream over loopback, so their own time is not
// counted. The camera hands over one ready 4:2:0 frame of the synthetic picture 30 times a
// second, as a real camera hands over its frames, so the figures hold the publisher's work
// only. Target: at most 2 % of one core per viewer, 8 viewers.
#include "bench_support.h"
#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using vlm::app::CameraBackend;
using vlm::app::CameraDeviceInfo;
using vlm::app::CameraFrame;
using vlm::app::CameraStream;
using vlm::app::LocalCameraMjpegPublisher;
using vlm::app::SyntheticFramePattern;

constexpr int kMeasureMs = 10000;
constexpr int kSettleMs = 1000;
constexpr double kTargetPercentPerViewer = 2.0;
constexpr int kCameraFramesPerSecond = 30;

class ReadyFrameStream : public CameraStream {
public:
    explicit ReadyFrameStream(QSize size)
        : _frame(SyntheticFramePattern::toYuv420(SyntheticFramePattern::draw(4242, size)))
    {
        _timer.setInterval(1000 / kCameraFramesPerSecond);
        connect(&_timer, &QTimer::timeout, this, [this]() { emit frameReady(_frame); });
        _timer.start();
    }
    QString deviceId() const override { return QStringLiteral("ready"); }
    QSize frameSize() const override { return {_frame.width, _frame.height}; }
    QString errorText() const override { return {}; }

private:
    CameraFrame _frame;
    QTimer _timer;
};

class ReadyFrameBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override { return {{QStringLiteral("ready"), QStringLiteral("Ready frames")}}; }
    std::unique_ptr<CameraStream> open(const CameraDeviceInfo&, QSize size, QString&) override
    {
        return std::make_unique<ReadyFrameStream>(size);
    }
};

// A real event loop, so that the waiting itself costs no CPU time.
void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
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

struct Figures {
    double percent = 0.0;
    double framesPerSecondPerViewer = 0.0;
};

Figures publisherWith(ReadyFrameBackend& backend, int viewers)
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
    ReadyFrameBackend backend;
    std::printf("%-8s %-22s %-16s %-22s %s\n", "viewers", "publisher % of a core", "frames/s/viewer",
                "% of a core per viewer", "target per viewer");
    for (const int viewers : {0, 1, 8}) {
        const Figures figures = publisherWith(backend, viewers);
        if (viewers == 0) {
            std::printf("%-8d %-22.2f %-16s %-22s %s\n", viewers, figures.percent, "-", "-", "-");
            continue;
        }
        std::printf("%-8d %-22.2f %-16.1f %-22.2f <= %.1f\n", viewers, figures.percent,
                    figures.framesPerSecondPerViewer, figures.percent / viewers, kTargetPercentPerViewer);
    }
    return 0;
}
