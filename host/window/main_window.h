#pragma once

#include "module/view_controller.h"

#include <QWidget>

#include <memory>

namespace vlm {

class ChannelHosts;

// The studio's one top-level window: holds the application's root view and owns the
// channel hosts.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(engine::EngineSettings settings);
    ~MainWindow() override;

    // Loads the application module and creates the channel hosts; on failure says why.
    bool create(QString* error);
    // Ends the channel hosts and the view, in that order. Safe to call twice.
    void tearDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    engine::EngineSettings _settings;
    std::unique_ptr<engine::ViewController> _viewController;
    std::unique_ptr<ChannelHosts> _channelHosts;
};

}  // namespace vlm
