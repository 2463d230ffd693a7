#include "services/camera/shared_camera_sessions.h"

#include "services/camera/synthetic_frame_pattern.h"
#include "support/wait_until.h"
#include "views/widgets/camera/device_camera_preview_surface.h"
#include "views/widgets/camera/device_camera_signal_surface.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace vlm::app {
namespace {

// Two cameras, "slow" and "quick". The first open of "slow" waits until the test lets it end;
// every other open ends at once. Each stream sends test pictures numbered from 1000 times its
// open's number, so a picture tells which open it came from.
class GatedCameraBackend : public CameraBackend {
public:
    QList<CameraDeviceInfo> devices() override
    {
        return {{QStringLiteral("slow"), QStringLiteral("Slow camera")}, {QStringLiteral("quick"), QStringLiteral("Quick camera")}};
    }

    std::unique_ptr<CameraStream> open(const CameraDeviceInfo& device, QSize, QString&) override
    {
        int number = 0;
        {
            std::lock_guard lock(_mutex);
            number = ++_opens;
            _openNumbers.push_back({device.id, number});
        }
        if (device.id == QLatin1String("slow") && !_isFirstSlowOpenDone.exchange(true)) {
            _isSlowOpenWaiting.store(true);
            QDeadlineTimer deadline(10000);
            while (!_isSlowOpenReleased.load() && !deadline.hasExpired())
                QThread::msleep(1);
        }
        ++_finishedOpens;
        return std::make_unique<NumberedStream>(device.id, number * 1000, _liveStreams);
    }

    // The number of the n-th open of the device, counting from 0; 0 when there was none.
    int openNumber(const QString& deviceId, int nth) const
    {
        std::lock_guard lock(_mutex);
        for (const auto& [id, number] : _openNumbers) {
            if (id == deviceId && nth-- == 0)
                return number;
        }
        return 0;
    }

    bool isSlowOpenWaiting() const { return _isSlowOpenWaiting.load(); }
    void releaseSlowOpen() { _isSlowOpenReleased.store(true); }
    int finishedOpens() const { return _finishedOpens.load(); }
    int liveStreams() const { return _liveStreams.load(); }

private:
    class NumberedStream : public CameraStream {
    public:
        NumberedStream(QString id, int firstPicture, std::atomic<int>& live)
            : _id(std::move(id)), _picture(firstPicture), _live(live)
        {
            ++_live;
            _timer.setInterval(20);
            connect(&_timer, &QTimer::timeout, this, [this]() {
                emit frameReady(SyntheticFramePattern::toYuv420(SyntheticFramePattern::draw(_picture++, QSize(320, 180))));
            });
            _timer.start();
        }
        ~NumberedStream() override { --_live; }
        QString deviceId() const override { return _id; }
        QSize frameSize() const override { return {320, 180}; }
        QString errorText() const override { return {}; }

    private:
        QString _id;
        int _picture;
        std::atomic<int>& _live;
        QTimer _timer;
    };

    mutable std::mutex _mutex;
    int _opens = 0;
    std::vector<std::pair<QString, int>> _openNumbers;
    std::atomic<bool> _isFirstSlowOpenDone{false};
    std::atomic<bool> _isSlowOpenWaiting{false};
    std::atomic<bool> _isSlowOpenReleased{false};
    std::atomic<int> _finishedOpens{0};
    std::atomic<int> _liveStreams{0};
};

DeviceCameraPreviewSurface::Settings switchingTileOf(const QString& deviceId)
{
    DeviceCameraPreviewSurface::Settings settings;
    settings.deviceId = deviceId;
    settings.title = QStringLiteral("Camera");
    settings.accent = Qt::blue;
    settings.loadingText = QStringLiteral("Opening camera…");
    settings.errorText = QStringLiteral("Camera unavailable");
    return settings;
}

// Which open the tile's picture came from (its number), or 0 without a picture.
int shownOpenNumber(const DeviceCameraPreviewSurface& tile)
{
    if (!tile.isLive())
        return 0;
    return SyntheticFramePattern::readFrameNumber(tile.session()->latestPicture()).value_or(0) / 1000;
}

struct LateOpenCase {
    const char* name;
    // The cameras the tile is switched to after "slow", while slow's first open still runs.
    std::vector<QString> then;
    // The camera whose open the tile shows at the end, and which open of it (from 0).
    QString shownDevice;
    int shownNth;
};

// The tile asks for "slow", whose open hangs; the tile moves on, and the hung open ends last.
// It never shows on the tile, and its camera is closed again.
TEST(LateCameraOpen, AnOpenThatEndsAfterTheTileMovedOnNeverShowsThereAndIsClosed)
{
    const LateOpenCase cases[] = {
        {"slow, then quick", {QStringLiteral("quick")}, QStringLiteral("quick"), 0},
        {"slow, quick, slow again", {QStringLiteral("quick"), QStringLiteral("slow")}, QStringLiteral("slow"), 1},
    };
    for (const LateOpenCase& row : cases) {
        SCOPED_TRACE(row.name);
        GatedCameraBackend backend;
        {
            SharedCameraSessions sessions(backend);
            DeviceCameraPreviewSurface tile(switchingTileOf(QStringLiteral("slow")), sessions);
            tile.resize(320, 180);
            tile.show();
            // The UI thread runs on while the camera opens.
            ASSERT_TRUE(test::waitUntil([&]() { return backend.isSlowOpenWaiting(); }, 5000));
            EXPECT_EQ(backend.finishedOpens(), 0);
            EXPECT_FALSE(tile.isLive());
            EXPECT_EQ(tile.placeholder().settings().status, QStringLiteral("Opening camera…"));

            for (const QString& next : row.then)
                tile.setSettings(switchingTileOf(next));
            // Any open asked for after the hung one, of another camera, ends before it.
            if (row.shownDevice != QLatin1String("slow")) {
                ASSERT_TRUE(test::waitUntil([&]() { return shownOpenNumber(tile) != 0; }, 5000));
            }
            const int before = backend.finishedOpens();
            backend.releaseSlowOpen();
            ASSERT_TRUE(test::waitUntil([&]() { return backend.finishedOpens() > before; }, 5000));
            ASSERT_TRUE(test::waitUntil([&]() { return shownOpenNumber(tile) == backend.openNumber(row.shownDevice, row.shownNth); }, 5000))
                << "shows the pictures of open " << shownOpenNumber(tile);
            // The late open has had time to arrive; the tile keeps its own camera's pictures.
            test::pumpEvents(200);
            EXPECT_EQ(tile.session()->key(), row.shownDevice);
            EXPECT_EQ(shownOpenNumber(tile), backend.openNumber(row.shownDevice, row.shownNth));
            EXPECT_NE(shownOpenNumber(tile), backend.openNumber(QStringLiteral("slow"), 0));
            EXPECT_EQ(sessions.openSessionCount(), 1);
            // Only the tile's camera stays open.
            ASSERT_TRUE(test::waitUntil([&]() { return backend.liveStreams() == 1; }, 5000)) << backend.liveStreams();
        }
        // Letting the registry go closes the rest on the cameras' own threads.
        EXPECT_EQ(backend.liveStreams(), 0);
    }
}

}  // namespace
}  // namespace vlm::app
