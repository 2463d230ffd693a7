#pragma once

#include <QString>

#include <string>
#include <vector>

namespace vlm::test {

// A shell script named "ffmpeg" in a folder of the test's choosing. Each start appends its pid
// to a record and saves its arguments; then the script runs the body the test gave it, with
// $PUBLISH set to its last argument (the publish URL). A body that waits must "exec" the
// waiting program, so that no grandchild keeps the output pipe open after the script is killed.
class ScriptedEncoder {
public:
    ScriptedEncoder(const QString& directory, const std::string& body);

    QString path() const { return _path; }
    // Pids of the starts so far, in order.
    std::vector<int> starts() const;
    std::vector<std::string> lastArguments() const;
    // Whether any started script still runs.
    bool anyRunning() const;

private:
    std::string readRecord(const char* suffix) const;

    QString _path;
    std::string _pathText;
};

// Lines the encoder prints, as shell commands for a body.
inline const std::string printOutputHeader = "printf \"Output #0, flv, to '%s':\\n\" \"$PUBLISH\"\n";
inline const std::string drainInputForever = "exec /bin/cat > /dev/null\n";

}  // namespace vlm::test
