#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace vlm::test {

// A private X server for tests that need a real window. Fails loudly when Xvfb is
// missing rather than letting a test pass without a window.
class XvfbServer {
public:
    XvfbServer(int width = 1920, int height = 1080);
    ~XvfbServer();

    bool isRunning() const { return _running; }
    const QString& error() const { return _error; }
    // ":N", for DISPLAY.
    QString display() const { return QStringLiteral(":%1").arg(_number); }

private:
    std::unique_ptr<QProcess> _process;
    int _number = -1;
    bool _running = false;
    QString _error;
};

}  // namespace vlm::test
