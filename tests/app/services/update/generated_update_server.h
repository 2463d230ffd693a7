#pragma once

#include "support/line_process.h"

#include <QString>

#include <optional>
#include <string>

namespace vlm::test {

// The generated update server (generated_update_server.py) on a loopback port: bodies of any
// size, made while they are sent, with or without a Content-Length.
class GeneratedUpdateServer {
public:
    struct Sent {
        qint64 bytes = 0;
        bool complete = false;
    };

    bool start()
    {
        if (!_process.start({QStringLiteral("/usr/bin/python3"),
                             QStringLiteral(VELMORANT_SOURCE_DIR "/tests/app/services/update/generated_update_server.py")}))
            return false;
        const int line = _process.waitForLine([](const std::string& text) { return text.rfind("PORT ", 0) == 0; }, 15000);
        if (line < 0)
            return false;
        _port = std::stoi(_process.lines()[static_cast<std::size_t>(line)].substr(5));
        return true;
    }

    // A manifest of version 1.6.0 whose notes hold that many letters.
    QString manifestUrl(qint64 notesLetters, bool announcesLength) const
    {
        return _url(QStringLiteral("/manifest.json?notes=%1").arg(notesLetters), announcesLength);
    }

    // That many bytes of the pattern 0, 1, ..., 255 repeated, under the given file name.
    QString fileUrl(const QString& name, qint64 bytes, bool announcesLength) const
    {
        return _url(QStringLiteral("/%1?size=%2").arg(name).arg(bytes), announcesLength);
    }

    // What the server sent of the body at that path once it ended, or none while it has not.
    std::optional<Sent> sent(const QString& path, int timeoutMs)
    {
        const std::string prefix = "SENT " + path.toStdString() + ' ';
        const int line = _process.waitForLine([&](const std::string& text) { return text.rfind(prefix, 0) == 0; },
                                              timeoutMs);
        if (line < 0)
            return std::nullopt;
        const std::string rest = _process.lines()[static_cast<std::size_t>(line)].substr(prefix.size());
        return Sent{std::stoll(rest.substr(0, rest.find(' '))), rest.substr(rest.find(' ') + 1) == "complete"};
    }

private:
    QString _url(const QString& pathAndQuery, bool announcesLength) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2%3")
            .arg(_port)
            .arg(pathAndQuery)
            .arg(announcesLength ? QString() : QStringLiteral("&length=0"));
    }

    LineProcess _process;
    int _port = 0;
};

}  // namespace vlm::test
