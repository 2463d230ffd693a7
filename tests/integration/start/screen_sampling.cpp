#include "screen_sampling.h"

#include <algorithm>
#include <cstdlib>

namespace vlm::test {

namespace {

bool hasPageBetween(const QImage& window, int y, int from, int to)
{
    // Two borders and the 16-pixel gap between the cards, which shows the page's gradient.
    const int gap = to - from - 1;
    if (gap < 16 || gap > 24)
        return false;
    int longest = 0;
    int current = 0;
    for (int x = from + 1; x < to; ++x) {
        const QRgb pixel = window.pixel(x, y);
        const bool gradient = qRed(pixel) >= 0xF0 && qRed(pixel) <= 0xFB && qGreen(pixel) >= 0xF2 &&
                              qGreen(pixel) <= 0xFC && qBlue(pixel) >= 0xFA;
        current = gradient ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest >= 12;
}

}  // namespace

bool closeTo(QRgb pixel, QRgb expected, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

StartPicture classify(const QImage& window)
{
    if (window.isNull())
        return StartPicture::none;
    const int width = window.width();
    const int height = window.height();
    const QRgb topLeft = window.pixel(4, 4);
    const QRgb bottomLeft = window.pixel(4, height - 2);
    if (closeTo(topLeft, 0xFF000000, 0))
        return StartPicture::none;
    // Only the rows and the column that sparseSamples() keeps are looked at.
    bool uniform = true;
    for (const int y : {4, height / 2, height - 2}) {
        for (int x = 0; x < width; x += 7)
            uniform = uniform && closeTo(window.pixel(x, y), 0xFFFAFBFF, 1);
    }
    for (int y = 0; y < height; y += 7)
        uniform = uniform && closeTo(window.pixel(width / 2 - 40, y), 0xFFFAFBFF, 1);
    if (uniform)
        return StartPicture::emptyPage;
    if (closeTo(topLeft, 0xFFFAFBFF, 1) && closeTo(bottomLeft, 0xFFF1F3FB, 2))
        return StartPicture::roleChoice;
    // At the end of the fade the logo is left almost alone on the page colour.
    const QRgb logo = window.pixel(width / 2 - 40, height / 2 - 40);
    if (qBlue(logo) - qRed(logo) > 60 && closeTo(topLeft, 0xFFF8F9FE, 6))
        return StartPicture::splash;
    // The gradient over the page colour: purple fading towards #F8F9FE.
    const bool purpleMix = qBlue(topLeft) > qGreen(topLeft) && qRed(topLeft) <= 0xF8 && !closeTo(topLeft, 0xFFF8F9FE, 1);
    return purpleMix ? StartPicture::splash : StartPicture::other;
}

const char* describe(StartPicture picture)
{
    switch (picture) {
    case StartPicture::none:
        return "none";
    case StartPicture::splash:
        return "splash";
    case StartPicture::emptyPage:
        return "empty page";
    case StartPicture::roleChoice:
        return "role choice";
    case StartPicture::other:
        return "other";
    }
    return "?";
}

std::vector<std::pair<int, int>> whiteRuns(const QImage& image, int y, int minimum)
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool white = x < image.width() && (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        if (white && start < 0)
            start = x;
        if (!white && start >= 0) {
            if (x - start >= minimum)
                runs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return runs;
}

int whiteRunDown(const QImage& image, int x, int fromY)
{
    int y = fromY;
    while (y < image.height() && (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
        ++y;
    return y - fromY;
}

std::vector<QRect> sideBySideCards(const QImage& window)
{
    // The row where two runs are longest is inside both cards' padding, clear of the corners.
    std::vector<std::pair<int, int>> best;
    int bestRow = -1;
    int bestLength = 0;
    for (int y = 0; y < window.height(); ++y) {
        const auto runs = whiteRuns(window, y);
        // Two cards side by side have the page's gradient between them; a gap inside one card
        // (its icon's circle, say) has not.
        if (runs.size() != 2 || !hasPageBetween(window, y, runs[0].second, runs[1].first))
            continue;
        const int length = (runs[0].second - runs[0].first) + (runs[1].second - runs[1].first);
        if (length > bestLength) {
            best = runs;
            bestRow = y;
            bestLength = length;
        }
    }
    std::vector<QRect> cards;
    for (const auto& [left, right] : best) {
        // Measured down and up from that row at the inner left edge.
        int top = bestRow;
        while (top > 0 && (window.pixel(left + 2, top - 1) & 0xFFFFFF) == 0xFFFFFF)
            --top;
        cards.emplace_back(left, top, right - left + 1, whiteRunDown(window, left + 2, top));
    }
    return cards;
}

int widestWhiteRun(const QImage& window)
{
    int widest = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (const auto& [left, right] : whiteRuns(window, y))
            widest = std::max(widest, right - left + 1);
    }
    return widest;
}

}  // namespace vlm::test
