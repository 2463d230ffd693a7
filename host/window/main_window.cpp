#include "main_window.h"

#include "application_icon.h"
#include "module/module_context.h"
#include "module_preloader.h"
#include "studio_start.h"

#include <QCloseEvent>
#include <QLibrary>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm {

namespace {

// A window that is not on show (on another workspace, say) gets no frame; the studio then
// loads after this long all the same.
constexpr int kUnseenWindowLoadMs = 2000;

}  // namespace

MainWindow::MainWindow(QString dataFolder, std::vector<std::string> arguments)
    : _dataFolder(std::move(dataFolder)), _arguments(std::move(arguments))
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

QString MainWindow::_modulePath(const char* file) const
{
    return _dataFolder + QLatin1Char('/') + QLatin1String(file);
}

bool MainWindow::showStart(QString* error)
{
    // Logical pixels: Qt applies the screen's scale factor. move() places the window's frame,
    // title bar included, where setGeometry() would place its inside and leave the title bar
    // above the screen's top edge. A saved place, restored by the start module, replaces this.
    resize(1280, 720);
    move(10, 10);
    QLibrary module(_modulePath(engine::kStartModuleFile));
    if (!module.load()) {
        *error = QStringLiteral("cannot load the start module %1: %2").arg(module.fileName(), module.errorString());
        return false;
    }
    const auto open = reinterpret_cast<engine::OpenStart>(module.resolve(engine::kOpenStartSymbol));
    if (!open) {
        *error = QStringLiteral("the start module %1 has no entry point %2")
                     .arg(module.fileName(), QString::fromLatin1(engine::kOpenStartSymbol));
        return false;
    }
    _splash = open(this);
    layout()->addWidget(_splash);
    // The studio loads once the splash's first frame is out.
    _splash->installEventFilter(this);
    QTimer::singleShot(kUnseenWindowLoadMs, this, &MainWindow::_preloadStudio);
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _splash && event->type() == QEvent::Paint) {
        _splash->removeEventFilter(this);
        // Queued: the paint is flushed to the screen before this runs.
        QTimer::singleShot(0, this, &MainWindow::_preloadStudio);
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::_preloadStudio()
{
    if (_preloader || _isTornDown)
        return;
    const std::vector<std::string> paths{_modulePath(engine::kStudioModuleFile).toStdString(),
                                         _modulePath(engine::kApplicationModuleFile).toStdString()};
    _preloader = std::make_unique<ModulePreloader>(
        paths, [this] { QMetaObject::invokeMethod(this, &MainWindow::_openStudio, Qt::QueuedConnection); });
}

void MainWindow::_openStudio()
{
    if (_isTornDown)
        return;
    QLibrary module(_modulePath(engine::kStudioModuleFile));
    if (!module.load()) {
        emit studioFailed(
            QStringLiteral("cannot load the studio module %1: %2").arg(module.fileName(), module.errorString()));
        return;
    }
    const auto open = reinterpret_cast<OpenStudio>(module.resolve(kOpenStudioSymbol));
    if (!open) {
        emit studioFailed(QStringLiteral("the studio module %1 has no entry point %2")
                              .arg(module.fileName(), QString::fromLatin1(kOpenStudioSymbol)));
        return;
    }
    const StudioStart start{this, {_splash, _hasPendingClose}, _dataFolder, _arguments};
    QString error;
    _studio.reset(open(&start, &error));
    if (!_studio)
        emit studioFailed(error);
}

void MainWindow::tearDown()
{
    _isTornDown = true;
    _studio.reset();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window system's close request waits for the application, which decides between the
    // tray and quitting; any other close ends the studio at once.
    if (event->spontaneous() && !_studio && !_isTornDown) {
        _hasPendingClose = true;
        event->ignore();
        return;
    }
    tearDown();
    event->accept();
}

}  // namespace vlm
