#include "main_window.h"

#include "application_icon.h"
#include "channel_hosts.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace vlm {

MainWindow::MainWindow(engine::EngineSettings settings) : _settings(std::move(settings))
{
    setWindowTitle(QStringLiteral("VELMORANT"));
    setWindowIcon(applicationIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

MainWindow::~MainWindow()
{
    tearDown();
}

bool MainWindow::create(QString* error)
{
    // Logical pixels: Qt applies the screen's scale factor. move() places the window's frame,
    // title bar included, where setGeometry() would place its inside and leave the title bar
    // above the screen's top edge. A saved place, restored by the application, replaces this.
    resize(1280, 720);
    move(10, 10);
    _viewController = engine::ViewController::create(_settings, this, error);
    if (!_viewController)
        return false;
    _channelHosts = std::make_unique<ChannelHosts>(_viewController->messenger());
    layout()->addWidget(_viewController->view());
    _viewController->view()->setFocus();
    return true;
}

void MainWindow::tearDown()
{
    _channelHosts.reset();
    _viewController.reset();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    tearDown();
    event->accept();
}

}  // namespace vlm
