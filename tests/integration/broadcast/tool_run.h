#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vlm::test {

// Which of a tool's outputs the caller reads.
enum class ToolOutput { standard, error };

// Runs a command-line tool to its end; what it wrote on the chosen output, or empty when it
// failed, crashed or outlived timeoutMs.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments, int timeoutMs,
                                  ToolOutput output = ToolOutput::standard);

}  // namespace vlm::test
