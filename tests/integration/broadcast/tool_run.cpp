/*
 * Runs the tool with QProcess for up to timeoutMs and returns the chosen output stream only if the
 * tool exited normally with code zero; otherwise it returns nullopt.
 */
#include "tool_run.h"

#include <QProcess>

namespace vlm::test {

std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments, int timeoutMs,
                                  ToolOutput output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return output == ToolOutput::error ? process.readAllStandardError() : process.readAllStandardOutput();
}

}  // namespace vlm::test
