/*
 * Writes a fake encoder script and reads back the records it leaves beside itself. A ".starts"
 * file gains one pid per start, and a ".argv" file holds the latest start's arguments. starts
 * parses the pids, lastArguments splits the NUL-terminated arguments, and anyRunning probes each
 * pid.
 */
#include "scripted_encoder.h"

#include "support/shell_script.h"

#include <QFile>

#include <csignal>
#include <sstream>

namespace vlm::test {

ScriptedEncoder::ScriptedEncoder(const QString& directory, const std::string& body)
    : _path(directory + QStringLiteral("/ffmpeg")), _pathText(QFile::encodeName(_path).toStdString())
{
    const std::string base = shellQuoted(_pathText);
    std::ostringstream script;
    // Pids are appended with >>, but arguments are rewritten with >, so only the last start's
    // remain; each argument is NUL-terminated so spaces and newlines survive.
    script << "#!/bin/sh\n"
           << "echo $$ >> " << base << ".starts\n"
           << "printf '%s\\0' \"$@\" > " << base << ".argv\n"
           << "for PUBLISH in \"$@\"; do :; done\n"
           << body;
    writeOwnerScript(_path, script.str());
}

std::string ScriptedEncoder::readRecord(const char* suffix) const
{
    return readWholeFile(_pathText + suffix);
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
    return splitNulTerminated(readRecord(".argv"));
}

bool ScriptedEncoder::anyRunning() const
{
    // Signal 0 delivers nothing; kill only reports whether the pid still exists.
    for (const int pid : starts()) {
        // A reaped process is gone; a zombie would still answer, but the session reaps its own.
        if (::kill(pid, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace vlm::test
