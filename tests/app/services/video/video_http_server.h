/*
 * Starts video_http_server.py under python3 to serve a folder on loopback, reads the port it
 * prints and keeps its output lines, which tests count to learn how often each path was fetched.
 */
#pragma once

#include "support/line_process.h"

#include <QString>

#include <string>

namespace vlm::test {

// video_http_server.py serving a folder on a free loopback port.
class VideoHttpServer {
public:
    bool start(const QString& root)
    {
        if (!_process.start({QStringLiteral("/usr/bin/python3"),
                             QStringLiteral(VELMORANT_SOURCE_DIR "/tests/app/services/video/video_http_server.py"), root}))
            return false;
        const int line = _process.waitForLine([](const std::string& text) { return text.rfind("PORT ", 0) == 0; }, 15000);
        if (line < 0)
            return false;
        // The matched line begins with "PORT ", so the number starts after those five characters.
        _port = std::stoi(_process.lines()[std::size_t(line)].substr(5));
        return true;
    }
    int port() const { return _port; }
    QString url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(_port).arg(path);
    }
    int requestsFor(const std::string& path)
    {
        int count = 0;
        for (const std::string& line : _process.lines())
            count += line == "GET " + path;
        return count;
    }

private:
    LineProcess _process;
    int _port = 0;
};

}  // namespace vlm::test
