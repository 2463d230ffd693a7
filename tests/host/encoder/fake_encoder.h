#pragma once

#include <QString>

#include <string>
#include <vector>

namespace vlm::test {

// A shell script named "ffmpeg" in a folder of the test's choosing. Asked for its encoder list
// it prints one; otherwise it records its arguments and descriptors, optionally copies its
// standard input, writes the chosen output text to standard error and exits with the chosen code.
class FakeEncoder {
public:
    struct Behaviour {
        std::string outputText;
        int exitCode = 0;
        bool listsOpenH264 = false;
        bool recordsInput = false;
    };

    FakeEncoder(const QString& directory, const Behaviour& behaviour);

    QString path() const { return _path; }
    std::string pathText() const;

    // Each argument the last start received; a script sees the path it was started by as argument 0.
    std::vector<std::string> recordedArguments() const;
    // "descriptor -> target" of every descriptor the script's shell held, except its own script.
    std::vector<std::string> recordedDescriptors() const;
    std::string recordedInput() const;
    // How often the encoder list was asked for.
    int listQueries() const;

private:
    std::string readRecord(const char* suffix) const;

    QString _path;
};

}  // namespace vlm::test
