/*
 * Gives each camera device its own worker thread, created on the first post for that device, with
 * a context object living on it so that queued lambdas run there in order. Jobs receive the lane's
 * stream map, which only that thread touches. finish queues a clear of the streams and a quit on
 * each lane, then waits for every thread and drops the lanes.
 */
#include "services/camera/camera_device_threads.h"

#include <QObject>
#include <QThread>

namespace vlm::app {

struct CameraDeviceThreads::Lane {
    QThread thread;
    // Receives the jobs on the lane's thread.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    // Only the lane's thread reads or changes it.
    OpenCameraStreams streams;
};

CameraDeviceThreads::CameraDeviceThreads() = default;

CameraDeviceThreads::~CameraDeviceThreads()
{
    finish();
}

void CameraDeviceThreads::finish()
{
    // Both calls queue behind earlier jobs, so the streams are destroyed on their own thread after
    // any pending open, and the thread quits last.
    for (auto& [deviceId, lane] : _lanes) {
        Lane* open = lane.get();
        QMetaObject::invokeMethod(open->context.get(), [open]() { open->streams.clear(); });
        // Quits once the queued jobs have run.
        QMetaObject::invokeMethod(open->context.get(), [open]() { open->thread.quit(); });
    }
    // Every lane is posted to first and all are joined afterwards, so the devices close at the
    // same time rather than one after another.
    for (auto& [deviceId, lane] : _lanes) {
        lane->thread.wait();
        // The context is released only after its thread has stopped, so it is not deleted while a
        // job could still run on it.
        lane->context.reset();
    }
    _lanes.clear();
}

void CameraDeviceThreads::post(const QString& deviceId, std::function<void(OpenCameraStreams&)> job)
{
    // operator[] makes an empty entry for a new device id, which the next lines fill.
    std::unique_ptr<Lane>& lane = _lanes[deviceId];
    if (!lane) {
        lane = std::make_unique<Lane>();
        lane->thread.setObjectName(QStringLiteral("camera"));
        // The context is moved before the thread starts, so every later invokeMethod queues onto
        // the lane's thread.
        lane->context->moveToThread(&lane->thread);
        lane->thread.start();
    }
    Lane* open = lane.get();
    // The job is moved into the lambda; the raw lane pointer stays valid until finish has joined
    // the thread.
    QMetaObject::invokeMethod(open->context.get(), [open, job = std::move(job)]() { job(open->streams); });
}

}  // namespace vlm::app
