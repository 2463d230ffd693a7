#pragma once

#include <functional>

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace vlm::app {

// What the placeholder of a camera without a picture shows.
struct SignalCardLook {
    QString title;
    QString status;
    bool active = false;
    QColor accent;
    bool showTitle = true;
    bool operator==(const SignalCardLook&) const = default;
};

// The placeholder itself: a light panel under a grid of lines, a camera icon in a ring and,
// with showTitle, a title and a status line. `pulse` (0..1) is where the accent's pulse
// stands; widgets and the program renderer share this code so both look the same.
void paintSignalCard(QPainter& painter, const QRectF& area, const SignalCardLook& look, double pulse);

// A centred column: a square head drawn by `paintHead` and, with `showText`, a title line and
// up to two body lines under it. At most 220 wide, scaled down to fit inside `margin` (never
// enlarged). Camera cards and the program's placeholders share it.
struct CaptionColumn {
    double margin = 0;
    double headSize = 0;
    double titleGap = 0;
    bool showText = true;
    QString title;
    QString body;
    QColor titleColour;
    QColor bodyColour;
    // How far the column may grow past its natural size to fill the area.
    double maxScale = 1;
};
void paintCaptionColumn(QPainter& painter, const QRectF& area, const CaptionColumn& column,
                        const std::function<void(QPainter&, const QRectF& head)>& paintHead);

// text cut into at most maxLines lines of width, the last one ending in an ellipsis when cut.
QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines);

// Lines drawn behind the placeholder: horizontal every 36 px, and diagonals 36 px apart that
// shift sideways by progress while active.
class SignalGridPainter {
public:
    static constexpr int kSpacing = 36;
    static constexpr int kSlant = 42;
    static void paint(QPainter& painter, const QRectF& area, const QColor& color, bool active, double progress);
};

}  // namespace vlm::app
