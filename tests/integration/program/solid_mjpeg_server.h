#pragma once

#include "support/line_process.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace vlm::test {

// solid_mjpeg_server.py on loopback: one endless MJPEG stream of a solid colour per name, at
// /<name> and at /<name>.mjpg (the address the studio takes for a motion-JPEG camera).
class SolidMjpegServer {
public:
    SolidMjpegServer(const std::vector<std::pair<QString, QRgb>>& pictures, QSize size)
    {
        for (const auto& [name, colour] : pictures) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(colour);
            picture.save(_frames.filePath(name + QStringLiteral(".jpg")), "JPEG", 95);
        }
        _server.start({QStringLiteral("/usr/bin/python3"),
                       QStringLiteral(VELMORANT_SOURCE_DIR "/tests/integration/program/solid_mjpeg_server.py"),
                       _frames.path()});
        const int line = _server.waitForLine([](const std::string& text) { return text.rfind("PORT ", 0) == 0; }, 10000);
        if (line >= 0)
            _port = std::stoi(_server.lines()[std::size_t(line)].substr(5));
    }

    bool isRunning() const { return _port > 0; }
    QString urlOf(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(_port).arg(path); }

private:
    QTemporaryDir _frames;
    LineProcess _server;
    int _port = 0;
};

}  // namespace vlm::test
