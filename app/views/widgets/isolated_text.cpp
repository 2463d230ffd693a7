#include "views/widgets/isolated_text.h"

#include <algorithm>

namespace vlm::app {

namespace {

// First strong isolate and pop directional isolate: the text inside takes the direction of its
// own first letter and leaves the surrounding line's as it was.
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool hasRightToLeftCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        const QChar::Direction direction = character.direction();
        return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN;
    });
}

}  // namespace

QString isolatedText(const QString& text)
{
    // In the studio's left-to-right lines only right-to-left characters can move their
    // neighbours; a text without any is left as it is, for the accessibility tools too.
    if (!hasRightToLeftCharacters(text))
        return text;
    return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
}

QString isolatedText(const std::string& text)
{
    return isolatedText(QString::fromStdString(text));
}

}  // namespace vlm::app
