/*
 * Wraps a child process whose standard output _collect() gathers into complete lines. Every
 * reading method calls _collect() first, so lines show up only when something asks for them.
 * waitForLine() polls through waitUntil and rescans from fromIndex on each turn. finish() closes
 * input and counts only a normal exit with code zero as success. The destructor kills anything
 * still running.
 */
#include "support/line_process.h"

#include "support/wait_until.h"

namespace vlm::test {

LineProcess::~LineProcess()
{
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

bool LineProcess::start(const QStringList& command)
{
    // The first word is the program and the rest are its arguments; command must not be empty,
    // since first() needs an element.
    _process.start(command.first(), command.mid(1));
    return _process.waitForStarted(5000);
}

void LineProcess::writeLine(const std::string& line)
{
    _process.write(QByteArray::fromStdString(line + "\n"));
}

void LineProcess::closeInput()
{
    _process.closeWriteChannel();
}

int LineProcess::waitForLine(const std::function<bool(const std::string&)>& predicate, int timeoutMs, int fromIndex)
{
    int found = -1;
    waitUntil(
        [&]() {
            _collect();
            // Rescans from fromIndex on every poll. Passing the index after an earlier match finds
            // the next matching line instead of the same one.
            for (int index = fromIndex; index < int(_lines.size()); ++index) {
                if (predicate(_lines[index])) {
                    found = index;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

const std::vector<std::string>& LineProcess::lines()
{
    _collect();
    return _lines;
}

QString LineProcess::errorOutput()
{
    // Kept in _errors because reading standard error consumes it; each call returns everything
    // seen so far.
    _errors += _process.readAllStandardError();
    return QString::fromLocal8Bit(_errors);
}

bool LineProcess::finish(int timeoutMs)
{
    closeInput();
    const bool finished = _process.waitForFinished(timeoutMs);
    _collect();
    // A timeout, a crash or a nonzero exit code all give false.
    return finished && _process.exitStatus() == QProcess::NormalExit && _process.exitCode() == 0;
}

bool LineProcess::kill(int timeoutMs)
{
    _process.kill();
    const bool finished = _process.waitForFinished(timeoutMs);
    _collect();
    return finished;
}

void LineProcess::_collect()
{
    _pending += _process.readAllStandardOutput().toStdString();
    for (std::size_t end = _pending.find('\n'); end != std::string::npos; end = _pending.find('\n')) {
        // A trailing fragment without a newline stays in _pending until its end arrives, so an
        // unterminated last line never appears.
        _lines.push_back(_pending.substr(0, end));
        _pending.erase(0, end + 1);
    }
}

}  // namespace vlm::test
