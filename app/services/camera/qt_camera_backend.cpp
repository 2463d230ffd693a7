/*
 * Lists and opens cameras through Qt Multimedia. Opening builds a QtCameraStream that picks the
 * device format nearest the preferred pixel count, wires a QCamera through a capture session into
 * a video sink, and starts it. Each frame the sink receives is turned by toCameraFrame into a
 * CameraFrame and emitted as frameReady, while camera errors are kept and re-emitted as failed.
 * open() gives a null stream with an error text when the device id is no longer listed or the
 * camera reported an error while being set up.
 */
#include "services/camera/qt_camera_backend.h"

#include "services/camera/camera_frame_unpacking.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdlib>

namespace vlm::app {

namespace {

CameraPosition positionOf(const QCameraDevice& device)
{
    switch (device.position()) {
    case QCameraDevice::FrontFace:
        return CameraPosition::front;
    case QCameraDevice::BackFace:
        return CameraPosition::back;
    default:
        return CameraPosition::unspecified;
    }
}

// Copies whole rows including their padding, so the plane's bytesPerLine must travel with the
// bytes; the frame must already be mapped.
QByteArray copyPlane(const QVideoFrame& frame, int plane, int rows)
{
    return QByteArray(reinterpret_cast<const char*>(frame.bits(plane)), qsizetype(frame.bytesPerLine(plane)) * rows);
}

// Planar 4:2:0 and 32-bit BGR go to the encoder as they are; the layouts Linux cameras mostly
// deliver (YUYV, NV12, MJPEG…) are unpacked later on a worker; any other goes through Qt's
// conversion to RGB.
CameraFrame toCameraFrame(QVideoFrame frame)
{
    CameraFrame result;
    result.width = frame.width();
    result.height = frame.height();
    const auto format = frame.pixelFormat();
    // Only frames in main memory: a frame held by the graphics system is read on this thread.
    if (isUnpackedOnWorker(format) && frame.handleType() == QVideoFrame::NoHandle) {
        result.format = CameraFrame::Format::videoFrame;
        // The QVideoFrame itself is carried in the CameraFrame, and unpackedFrame turns it into a
        // readable layout on a worker.
        result.video = std::move(frame);
        return result;
    }
    const bool planar = format == QVideoFrameFormat::Format_YUV420P;
    const bool bgra = format == QVideoFrameFormat::Format_BGRA8888 || format == QVideoFrameFormat::Format_BGRX8888;
    // When mapping fails the frame falls through to Qt's RGB conversion below.
    if ((planar || bgra) && frame.map(QVideoFrame::ReadOnly)) {
        // A 4:2:0 frame reporting fewer than three planes is unmapped and goes through toImage
        // too.
        if (planar && frame.planeCount() >= 3) {
            result.format = CameraFrame::Format::yuv420;
            // Chroma rows round up for odd heights: 481 luma rows give 241 rows of U and of V.
            const int chromaRows = (result.height + 1) / 2;
            result.planes = {copyPlane(frame, 0, result.height), copyPlane(frame, 1, chromaRows),
                             copyPlane(frame, 2, chromaRows)};
            result.rowBytes = {frame.bytesPerLine(0), frame.bytesPerLine(1), frame.bytesPerLine(2)};
            frame.unmap();
            return result;
        }
        if (bgra) {
            result.format = CameraFrame::Format::bgra;
            result.planes[0] = copyPlane(frame, 0, result.height);
            result.rowBytes[0] = frame.bytesPerLine(0);
            frame.unmap();
            return result;
        }
        frame.unmap();
    }
    // This path converts the whole frame on the sink's thread; a null image yields an invalid
    // frame, which the sink handler drops.
    const QImage image = frame.toImage().convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return {};
    result.format = CameraFrame::Format::rgb;
    // sizeInBytes spans every padded row, matching rowBytes taken from bytesPerLine.
    result.planes[0] = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    result.rowBytes[0] = static_cast<int>(image.bytesPerLine());
    return result;
}

// Closest pixel count wins, ignoring aspect and frame rate; on a tie the first listed format
// stays, since only a strictly smaller distance replaces it. Example: preferring 1280×720
// (921600), 1024×768 (off by 135168) beats 1920×1080 (off by 1152000). A device listing no formats
// gives a null format, and the constructor then keeps the camera's default.
QCameraFormat formatNear(const QCameraDevice& device, QSize preferred)
{
    QCameraFormat best;
    long bestDistance = -1;
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        const long distance = std::labs(long(size.width()) * size.height() - long(preferred.width()) * preferred.height());
        if (bestDistance < 0 || distance < bestDistance) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

class QtCameraStream : public CameraStream {
public:
    QtCameraStream(const QCameraDevice& device, QSize preferredSize) : _deviceId(QString::fromUtf8(device.id()))
    {
        _camera.setCameraDevice(device);
        const QCameraFormat format = formatNear(device, preferredSize);
        if (!format.isNull())
            _camera.setCameraFormat(format);
        _session.setCamera(&_camera);
        _session.setVideoSink(&_sink);
        connect(&_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // The size is recorded before conversion, so frameSize follows even frames that fail
            // to convert.
            _size = frame.size();
            CameraFrame converted = toCameraFrame(frame);
            if (converted.isValid())
                emit frameReady(converted);
        });
        connect(&_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
            // Stored as well as signalled, so an error emitted while the constructor runs is
            // visible to open() through errorText().
            _error = text;
            emit failed(text);
        });
        _camera.start();
    }
    ~QtCameraStream() override { _camera.stop(); }

    QString deviceId() const override { return _deviceId; }
    QSize frameSize() const override { return _size; }
    QString errorText() const override { return _error; }

private:
    QString _deviceId;
    QCamera _camera;
    QMediaCaptureSession _session;
    QVideoSink _sink;
    QSize _size;
    QString _error;
};

}  // namespace

QList<CameraDeviceInfo> QtCameraBackend::devices()
{
    QList<CameraDeviceInfo> result;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        result.append({QString::fromUtf8(device.id()), device.description(), positionOf(device)});
    return result;
}

std::unique_ptr<CameraStream> QtCameraBackend::open(const CameraDeviceInfo& device, QSize preferredSize,
                                                    QString& errorText)
{
    // The id is looked up again in the current list, so a camera unplugged since devices() was
    // called yields camera-not-found.
    for (const QCameraDevice& candidate : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(candidate.id()) != device.id)
            continue;
        auto stream = std::make_unique<QtCameraStream>(candidate, preferredSize);
        // Only errors reported before the constructor returns are caught here; later ones arrive
        // through failed.
        if (!stream->errorText().isEmpty()) {
            errorText = stream->errorText();
            return nullptr;
        }
        return stream;
    }
    errorText = QStringLiteral("camera-not-found");
    return nullptr;
}

}  // namespace vlm::app
