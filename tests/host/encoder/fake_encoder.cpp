#include "fake_encoder.h"

#include "support/shell_script.h"

#include <QFile>

#include <algorithm>
#include <sstream>

namespace vlm::test {

namespace {

const char* encoderList(bool listsOpenH264)
{
    return listsOpenH264
        ? "Encoders:\n V..... = Video\n ------\n V....D libopenh264          OpenH264 H.264\n"
          " V....D libx264              libx264 H.264\n A....D aac                  AAC\n"
        : "Encoders:\n V..... = Video\n ------\n V....D libx264              libx264 H.264\n"
          " A....D aac                  AAC (Advanced Audio Coding)\n";
}

}  // namespace

FakeEncoder::FakeEncoder(const QString& directory, const Behaviour& behaviour)
    : _path(directory + QStringLiteral("/ffmpeg"))
{
    const std::string base = shellQuoted(pathText());
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "if [ \"$2\" = \"-encoders\" ]; then\n"
           << "  echo x >> " << base << ".listed\n"
           << "  printf '%s' " << shellQuoted(encoderList(behaviour.listsOpenH264)) << "\n"
           << "  exit 0\nfi\n"
           << "printf '%s\\0' \"$0\" \"$@\" > " << base << ".argv\n"
           << "( ls -l /proc/$$/fd/ ) > " << base << ".fds\n";
    if (behaviour.recordsInput)
        script << "cat > " << base << ".input\n";
    script << "printf '%s' " << shellQuoted(behaviour.outputText) << " >&2\n"
           << "exit " << behaviour.exitCode << "\n";

    writeOwnerScript(_path, script.str());
}

std::string FakeEncoder::pathText() const
{
    return QFile::encodeName(_path).toStdString();
}

std::string FakeEncoder::readRecord(const char* suffix) const
{
    return readWholeFile(pathText() + suffix);
}

std::vector<std::string> FakeEncoder::recordedArguments() const
{
    return splitNulTerminated(readRecord(".argv"));
}

std::vector<std::string> FakeEncoder::recordedDescriptors() const
{
    std::istringstream lines(readRecord(".fds"));
    std::vector<std::string> descriptors;
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos)
            continue;
        const std::size_t nameStart = line.rfind(' ', arrow - 1) + 1;
        const std::string target = line.substr(arrow + 4);
        if (target == pathText())
            continue;
        descriptors.push_back(line.substr(nameStart, arrow - nameStart) + " -> " + target);
    }
    return descriptors;
}

std::string FakeEncoder::recordedInput() const
{
    return readRecord(".input");
}

int FakeEncoder::listQueries() const
{
    const std::string content = readRecord(".listed");
    return static_cast<int>(std::count(content.begin(), content.end(), '\n'));
}

}  // namespace vlm::test
