#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace vlm::test {

// What a picture of the studio's window shows, told apart by its colours.
enum class StartPicture { none, splash, emptyPage, roleChoice, other };

bool closeTo(QRgb pixel, QRgb expected, int tolerance);
StartPicture classify(const QImage& window);
const char* describe(StartPicture picture);

// Horizontal runs of pure white at least `minimum` pixels long in one row: the card fills.
std::vector<std::pair<int, int>> whiteRuns(const QImage& image, int y, int minimum = 80);
int whiteRunDown(const QImage& image, int x, int fromY);

// The two role cards when they stand side by side: their white insides, else empty.
std::vector<QRect> sideBySideCards(const QImage& window);
// The widest single white run of any row, for the stacked cards.
int widestWhiteRun(const QImage& window);

}  // namespace vlm::test
