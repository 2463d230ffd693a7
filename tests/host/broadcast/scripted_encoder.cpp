#include "scripted_encoder.h"

#include <QFile>

#include <csignal>
#include <fstream>
#include <sstream>

namespace vlm::test {

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char character : text) {
        if (character == '\'')
            quoted += "'\\''";
        else
            quoted += character;
    }
    return quoted + "'";
}

}  // namespace

ScriptedEncoder::ScriptedEncoder(const QString& directory, const std::string& body)
    : _path(directory + QStringLiteral("/ffmpeg")), _pathText(QFile::encodeName(_path).toStdString())
{
    const std::string base = shellQuoted(_pathText);
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "echo $$ >> " << base << ".starts\n"
           << "printf '%s\\0' \"$@\" > " << base << ".argv\n"
           << "for PUBLISH in \"$@\"; do :; done\n"
           << body;
    QFile file(_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(script.str()));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::string ScriptedEncoder::readRecord(const char* suffix) const
{
    std::ifstream stream(_pathText + suffix, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

std::vector<int> ScriptedEncoder::starts() const
{
    std::istringstream lines(readRecord(".starts"));
    std::vector<int> pids;
    int pid = 0;
    while (lines >> pid)
        pids.push_back(pid);
    return pids;
}

std::vector<std::string> ScriptedEncoder::lastArguments() const
{
    const std::string content = readRecord(".argv");
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t end = content.find('\0'); end != std::string::npos; end = content.find('\0', start)) {
        arguments.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

bool ScriptedEncoder::anyRunning() const
{
    for (const int pid : starts()) {
        // A reaped process is gone; a zombie would still answer, but the session reaps its own.
        if (::kill(pid, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace vlm::test
