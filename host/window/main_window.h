#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace vlm {

class ModulePreloader;

// The studio's one top-level window. It shows the start module's splash first and loads the
// studio (the engine and the application module) behind the splash's first frame.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(QString dataFolder, std::vector<std::string> arguments);
    ~MainWindow() override;

    // Places the window and puts the splash in it, before the first show; on failure says why.
    bool showStart(QString* error);
    // Ends the studio: the channel hosts, then the view. Safe to call twice.
    void tearDown();

signals:
    // The studio module or the application module could not be loaded or started.
    void studioFailed(const QString& error);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _preloadStudio();
    void _openStudio();
    QString _modulePath(const char* file) const;

    QString _dataFolder;
    std::vector<std::string> _arguments;
    QPointer<QWidget> _splash;
    std::unique_ptr<ModulePreloader> _preloader;
    std::unique_ptr<QObject> _studio;
    bool _isTornDown = false;
    bool _hasPendingClose = false;
};

}  // namespace vlm
