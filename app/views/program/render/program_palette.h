#pragma once

#include <QColor>
#include <QString>

namespace vlm::app {

// Colours every program surface shares.
struct ProgramPalette {
    // Under every picture and placeholder.
    static constexpr QRgb kSurface = 0xFF101216;
};

// The English or the Thai text of the program's own words.
inline QString programText(bool thai, const char* english, const char* thaiText)
{
    return QString::fromUtf8(thai ? thaiText : english);
}

}  // namespace vlm::app
