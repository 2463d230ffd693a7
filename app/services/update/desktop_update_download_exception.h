#pragma once

#include <QString>

#include <exception>
#include <string>

namespace vlm::app {

// Why a download or the start of its installer failed; the message is shown to the user.
class DesktopUpdateDownloadException : public std::exception {
public:
    explicit DesktopUpdateDownloadException(QString message)
        : _message(std::move(message))
        , _utf8(_message.toStdString())
    {
    }

    const QString& message() const { return _message; }
    QString toString() const { return _message; }
    const char* what() const noexcept override { return _utf8.c_str(); }

private:
    QString _message;
    std::string _utf8;
};

}  // namespace vlm::app
