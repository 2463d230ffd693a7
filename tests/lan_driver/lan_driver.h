#pragma once

#include "services/lan/local_camera_lan_service.h"

#include <QElapsedTimer>
#include <QObject>

#include <nlohmann/json.hpp>

#include <string>

namespace vlm::lan {

// Runs one LAN service in a role, prints every event as one JSON line and carries out the
// operations that arrive as JSON lines, so that the wire behaviour can be checked from outside.
class LanDriver : public QObject {
    Q_OBJECT
public:
    struct Settings {
        app::LocalCameraRole role = app::LocalCameraRole::off;
        QString nodeId;
        QString nodeName;
    };

    explicit LanDriver(Settings settings, QObject* parent = nullptr);

    void begin();
    void addLine(const std::string& text);
    void endOfInput();

signals:
    void finished(int exitCode);

private:
    QCoro::Task<> _start();
    QCoro::Task<> _run(nlohmann::json operation);
    void _print(nlohmann::ordered_json line);
    app::LocalCameraNode _snapshot() const;

    Settings _settings;
    app::LocalCameraLanService _service;
    app::EventSubscription _subscription;
    QElapsedTimer _clock;
};

}  // namespace vlm::lan
