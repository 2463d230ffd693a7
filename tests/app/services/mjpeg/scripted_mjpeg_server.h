/*
 * ScriptedServer writes the pictures into a temporary folder as 0.jpg, 1.jpg and so on, then runs
 * a Python script with the scenario name, the folder and an optional redirect URL. It reads the
 * script's output lines through LineProcess. start blocks until the script prints its port. Later
 * calls read the same lines: requestTimes turns the request lines into times, and tests look for
 * lines such as HOST or FLOOD-CUT through process.
 */
#pragma once

#include "services/camera/synthetic_frame_pattern.h"
#include "services/mjpeg/jpeg_encoder.h"
#include "support/line_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace vlm::test {

// Numbered test-pattern JPEGs in a folder, and the scripted server that serves them.
class ScriptedServer {
public:
    // Frame k is drawn showing 100 + k at 320×240, converted to YUV 4:2:0 and encoded at quality
    // 80; frameCount 3 gives the numbers 100, 101 and 102.
    bool start(const QString& scenario, int frameCount, const QString& redirectUrl = {})
    {
        std::vector<QByteArray> pictures;
        for (int index = 0; index < frameCount; ++index) {
            const QImage picture = app::SyntheticFramePattern::draw(100 + index, QSize(320, 240));
            pictures.push_back(app::JpegEncoder::encode(app::SyntheticFramePattern::toYuv420(picture), 80));
        }
        return start(scenario, pictures, redirectUrl);
    }

    // Serves these bytes as the frames.
    bool start(const QString& scenario, const std::vector<QByteArray>& pictures, const QString& redirectUrl = {})
    {
        for (std::size_t index = 0; index < pictures.size(); ++index) {
            QFile file(_frames.filePath(QStringLiteral("%1.jpg").arg(index)));
            // start fails if any picture is empty or cannot be written, before the script is
            // launched.
            if (pictures[index].isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pictures[index]) <= 0)
                return false;
        }
        QStringList command{QStringLiteral("/usr/bin/python3"),
                            QStringLiteral(VELMORANT_SOURCE_DIR "/tests/app/services/mjpeg/scripted_mjpeg_server.py"),
                            scenario, _frames.path()};
        if (!redirectUrl.isEmpty())
            command << redirectUrl;
        if (!process.start(command))
            return false;
        // The script prints "PORT n" once it is listening; up to 15 s are allowed, and substr(5)
        // drops the prefix, so "PORT 40123" gives port 40123.
        const int line = process.waitForLine([](const std::string& text) { return text.rfind("PORT ", 0) == 0; }, 15000);
        if (line < 0)
            return false;
        port = static_cast<quint16>(std::stoi(process.lines()[static_cast<std::size_t>(line)].substr(5)));
        return true;
    }

    QString url(const char* path = "/stream.mjpeg") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }

    // The times, in seconds since the server started, of the requests it received.
    std::vector<double> requestTimes()
    {
        std::vector<double> times;
        for (const std::string& line : process.lines()) {
            // Each line starting with "GET " ends with a time after its last space, and stod
            // parses that field.
            if (line.rfind("GET ", 0) == 0)
                times.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
        }
        return times;
    }

    test::LineProcess process;
    quint16 port = 0;

private:
    QTemporaryDir _frames;
};

}  // namespace vlm::test
