#pragma once

#include <QString>

#include <string>
#include <vector>

namespace vlm::test {

// Single-quoted for /bin/sh, whatever the text holds.
std::string shellQuoted(const std::string& text);

// Writes `text` to `path` as a script only its owner may read, change and run.
void writeOwnerScript(const QString& path, const std::string& text);

// The whole file as bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// The fields of text written by `printf '%s\0' ...`.
std::vector<std::string> splitNulTerminated(const std::string& content);

}  // namespace vlm::test
