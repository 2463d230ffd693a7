#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QObject>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <string>

namespace vlm::app {

class LocalCameraMjpegPublisher;

// Keeps a node's MJPEG publisher in step with the camera view model's state: publishing only in
// the node role chosen this launch, with the camera not switched off and a device camera active.
// Reconciles run one after the other; a failed start is logged once per distinct error and
// retried after 3 s.
class LocalCameraPublisherReconciler : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryDelayMs = 3000;

    struct Hooks {
        std::function<const LocalCameraVmState&()> state;
        std::function<void(const std::string&)> log;
        std::function<void()> pushSnapshot;
    };

    LocalCameraPublisherReconciler(LocalCameraMjpegPublisher& publisher, Hooks hooks, QObject* parent = nullptr);

    static bool shouldPublish(const LocalCameraVmState& state);

    void scheduleReconcile();
    // The window went to the background: the camera stops and the Main sees no stream.
    void backgrounded();
    void dispose();

    const std::optional<std::string>& publishedStreamUrl() const { return _publishedStreamUrl; }
    const std::optional<std::string>& publishedCameraId() const { return _publishedCameraId; }

signals:
    // The reconcile chain moved on; only the chain listens.
    void _turnEnded();

private:
    QCoro::Task<> _reconcile();

    LocalCameraMjpegPublisher& _publisher;
    Hooks _hooks;
    QTimer _retryTimer;
    std::optional<std::string> _publishedStreamUrl;
    std::optional<std::string> _publishedCameraId;
    std::optional<std::string> _lastLoggedError;
    int _nextTurn = 0;
    int _currentTurn = 0;
    bool _disposed = false;
};

}  // namespace vlm::app
