#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vlm::test {

// A child program whose standard output is read as lines while the test's event loop runs;
// killed and reaped when the object goes, so a failing test leaves nothing running.
class LineProcess {
public:
    LineProcess() = default;
    ~LineProcess();
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    bool start(const QStringList& command);
    void writeLine(const std::string& line);
    void closeInput();
    // Waits (running the event loop) until a line satisfies the predicate; gives its index or -1.
    int waitForLine(const std::function<bool(const std::string&)>& predicate, int timeoutMs, int fromIndex = 0);
    const std::vector<std::string>& lines();
    QString errorOutput();
    qint64 processId() const { return _process.processId(); }
    bool finish(int timeoutMs = 5000);
    // SIGKILL, as a crash or kill -9 ends a program: nothing of it runs after; true once reaped.
    bool kill(int timeoutMs = 5000);

private:
    void _collect();

    QProcess _process;
    std::string _pending;
    std::vector<std::string> _lines;
    QByteArray _errors;
};

}  // namespace vlm::test
