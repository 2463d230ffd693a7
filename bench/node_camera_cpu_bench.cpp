// The Node role's cost: the studio (real host, application module) showing its camera screen
// on the synthetic camera with one viewer on its MJPEG stream, its CPU time read from /proc
// over a stretch. Run it through bench/node_camera_cpu.sh, which gives it a LAN address in a
// namespace of its own and an X server with a window manager.
//
//   node_camera_cpu_bench [SECONDS]

#include "app/widget_input.h"
#include "integration/playlist_screen/studio_session.h"
#include "services/mjpeg/local_camera_mjpeg_publisher.h"
#include "support/studio_start.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/camera/node/viewfinder.h"
#include "views/screens/camera/node_camera_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

// User and system time, in clock ticks, from a /proc stat file; -1 when it cannot be read.
long long cpuTicks(const QString& statPath)
{
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which ends with the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// Each thread of this process by its id: its name and its CPU time in ticks.
std::map<QString, std::pair<QString, long long>> threadTicks()
{
    std::map<QString, std::pair<QString, long long>> threads;
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& id : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + id + QStringLiteral("/comm"));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
        threads[id] = {name, cpuTicks(tasks + QLatin1Char('/') + id + QStringLiteral("/stat"))};
    }
    return threads;
}

int fail(const char* why)
{
    std::fprintf(stderr, "node_camera_cpu_bench: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    vlm::test::StudioSession studio;
    if (!studio.isReady())
        return fail(qPrintable(studio.error));
    if (!vlm::test::chooseMainRole(studio.window).isEmpty())
        return fail("the Main role did not start");
    auto& camera = studio.find<vlm::app::AppRoot>(QString())->providers().read<vlm::app::LocalCameraViewModel>();
    // A chosen name, so that no first-time dialog covers the viewfinder.
    camera.setLocalNodeName("Bench camera");
    vlm::app::launch(camera.setRole(vlm::app::LocalCameraRole::node));
    vlm::app::NodeCameraScreen* screen = nullptr;
    const bool showing = vlm::test::waitUntil(
        [&]() {
            screen = studio.find<vlm::app::NodeCameraScreen>(QString());
            return screen != nullptr && screen->isVisible() && screen->viewfinder()->isShowingPicture()
                && camera.publisher().streamUrl().has_value();
        },
        30000);
    if (!showing)
        return fail("the viewfinder showed no picture, or the stream has no address");

    // Unpaired, the node serves its stream to this computer only.
    QUrl stream(*camera.publisher().streamUrl());
    stream.setHost(QStringLiteral("127.0.0.1"));
    QProcess viewer;
    viewer.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-N"), QStringLiteral("-o"),
                                          QStringLiteral("/dev/null"), stream.toString()});
    if (!viewer.waitForStarted())
        return fail("curl did not start");
    vlm::test::pumpEvents(3000);
    if (viewer.state() != QProcess::Running)
        return fail("the viewer's stream ended");

    const long long before = cpuTicks(QStringLiteral("/proc/self/stat"));
    const auto threadsBefore = threadTicks();
    QElapsedTimer clock;
    clock.start();
    // The studio's own event loop, as it runs for a user: no polling of ours adds wake-ups.
    QEventLoop stretch;
    QTimer::singleShot(seconds * 1000, &stretch, &QEventLoop::quit);
    stretch.exec();
    const long long after = cpuTicks(QStringLiteral("/proc/self/stat"));
    const auto threadsAfter = threadTicks();
    const double elapsed = clock.elapsed() / 1000.0;
    const bool viewerStayed = viewer.state() == QProcess::Running;
    viewer.kill();
    viewer.waitForFinished();
    if (before < 0 || after < 0)
        return fail("/proc/self/stat could not be read");
    std::printf("node studio over %.1f s, viewfinder showing, one viewer on %s%s: %.1f %% of one core "
                "(target under 40)\n",
                elapsed, qPrintable(stream.toString()), viewerStayed ? "" : " (the viewer dropped)",
                100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / elapsed);
    for (const auto& [id, thread] : threadsAfter) {
        const auto earlier = threadsBefore.find(id);
        const long long spent = thread.second - (earlier != threadsBefore.end() ? earlier->second.second : 0);
        if (spent > 0) {
            std::printf("  thread %s %s: %.1f %%\n", qPrintable(id), qPrintable(thread.first),
                        100.0 * double(spent) / double(sysconf(_SC_CLK_TCK)) / elapsed);
        }
    }
    return 0;
}
