/*
 * Helpers that tests use to write shell scripts and read back the files those scripts produce.
 */
#include "support/shell_script.h"

#include <QFile>

#include <fstream>
#include <sstream>

namespace vlm::test {

// Each quote becomes '\'' (close, escaped quote, reopen). For example, it's becomes 'it'\''s'.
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

void writeOwnerScript(const QString& path, const std::string& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::fromStdString(text));
    file.close();
    // Owner read, write and execute only: mode 0700.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

std::string readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened yields empty content.
    content << stream.rdbuf();
    return content.str();
}

std::vector<std::string> splitNulTerminated(const std::string& content)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Only fields ended by a NUL are kept, so text after the last NUL is dropped. For example,
    // "a\0b\0" gives {"a","b"} and "a\0\0" gives {"a",""}.
    for (std::size_t end = content.find('\0'); end != std::string::npos; end = content.find('\0', start)) {
        fields.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

}  // namespace vlm::test
