/*
 * Provides two fake cameras whose streams emit a generated test picture as planar 4:2:0 frames on
 * a timer. Each stream numbers its frames from zero and draws them at the size it was opened with.
 * Creating and destroying a stream each write one log line.
 */
#include "services/camera/synthetic_camera_backend.h"

#include "services/camera/synthetic_frame_pattern.h"

#include <QFile>
#include <QTimer>
#include <QtDebug>

namespace vlm::app {

namespace {

void logCameraLine(const QString& line)
{
    qInfo().noquote() << line;
    // With the variable unset or empty only qInfo gets the line; otherwise the file is reopened
    // for append on every line, and a failed open skips the write.
    const QString path = qEnvironmentVariable("VELMORANT_CAMERA_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

class SyntheticCameraStream : public CameraStream {
public:
    SyntheticCameraStream(QString deviceId, QSize size) : _deviceId(std::move(deviceId)), _size(size)
    {
        logCameraLine(QStringLiteral("Synthetic camera opened: %1").arg(_deviceId));
        // Integer division: 1000 / 30 gives a 33 ms interval.
        _timer.setInterval(1000 / SyntheticCameraBackend::kFramesPerSecond);
        connect(&_timer, &QTimer::timeout, this, [this]() {
            // Drawing and the YUV conversion run on the thread of the stream's timer; toYuv420
            // drops an odd last row or column.
            emit frameReady(SyntheticFramePattern::toYuv420(SyntheticFramePattern::draw(_frameNumber++, _size)));
        });
        _timer.start();
    }
    ~SyntheticCameraStream() override
    {
        logCameraLine(QStringLiteral("Synthetic camera closed: %1").arg(_deviceId));
    }

    QString deviceId() const override { return _deviceId; }
    QSize frameSize() const override { return _size; }
    // Returns an empty text every time, and this stream never emits failed.
    QString errorText() const override { return {}; }

private:
    QString _deviceId;
    QSize _size;
    QTimer _timer;
    int _frameNumber = 0;
};

}  // namespace

QList<CameraDeviceInfo> SyntheticCameraBackend::devices()
{
    return {
        {QStringLiteral("synthetic-0"), QStringLiteral("Synthetic camera"), CameraPosition::front},
        {QStringLiteral("synthetic-1"), QStringLiteral("Synthetic camera"), CameraPosition::back},
    };
}

std::unique_ptr<CameraStream> SyntheticCameraBackend::open(const CameraDeviceInfo& device, QSize preferredSize,
                                                           QString& errorText)
{
    // Below 64 pixels on either side the open fails with an error text and no stream.
    if (preferredSize.width() < 64 || preferredSize.height() < 64) {
        errorText = QStringLiteral("unsupported frame size");
        return nullptr;
    }
    return std::make_unique<SyntheticCameraStream>(device.id, preferredSize);
}

}  // namespace vlm::app
