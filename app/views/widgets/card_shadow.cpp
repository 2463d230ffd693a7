/*
 * Draws blurred box shadows for a rounded card from a child widget placed around the card.
 * follow() sizes the widget to the card plus the shadows' reach and re-renders only when the size,
 * radius or shadows change. Each shadow is rendered once at a capped size by filling a rounded
 * mask, box-blurring it three times and tinting it. paintEvent then stretches each image to the
 * card's true size in nine pieces, repeating the middle row and column.
 */
#include "card_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// One pass of a box blur of width 2 * half + 1 along rows (step 1) or columns.
void boxBlur(uchar* bits, int width, int height, qsizetype stride, int half, bool alongRows)
{
    // A zero half-width means no blur and leaves the mask untouched.
    if (half <= 0) {
        return;
    }
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const qsizetype step = alongRows ? 1 : stride;
    const qsizetype lineStep = alongRows ? stride : 1;
    const int window = 2 * half + 1;
    // Each line is copied first because the running sum must read original values that the writes
    // below have already replaced.
    std::vector<uchar> source(static_cast<size_t>(length), 0);
    for (int line = 0; line < lines; ++line) {
        uchar* start = bits + line * lineStep;
        for (int index = 0; index < length; ++index) {
            source[static_cast<size_t>(index)] = start[index * step];
        }
        int sum = 0;
        // This seeds the window around index 0. Indices outside the line count as zero, so the
        // edges fade toward transparent.
        for (int index = -half; index <= half; ++index) {
            if (index >= 0 && index < length) {
                sum += source[static_cast<size_t>(index)];
            }
        }
        for (int index = 0; index < length; ++index) {
            // The sum is divided by the full window even near the edges: with half 2, the first
            // pixel of an opaque line becomes 3×255/5 = 153.
            start[index * step] = static_cast<uchar>(sum / window);
            const int leaving = index - half;
            const int entering = index + half + 1;
            if (leaving >= 0) {
                sum -= source[static_cast<size_t>(leaving)];
            }
            if (entering < length) {
                sum += source[static_cast<size_t>(entering)];
            }
        }
    }
}

}  // namespace

CardShadow::CardShadow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

CardShadow::~CardShadow() = default;

qreal CardShadow::sigmaFor(qreal blurRadius)
{
    // This maps a blur radius to a deviation of about radius/√3 + 0.5, so a blur of 12 gives about
    // 7.43.
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

int CardShadow::reach(const std::vector<BoxShadow>& shadows)
{
    qreal furthest = 0;
    for (const BoxShadow& shadow : shadows) {
        const qreal offset = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
        // Reach is three deviations plus the larger offset axis: a blur of 12 with offset (0, 4)
        // gives ceil(22.28 + 4) = 27 px.
        furthest = std::max(furthest, 3 * sigmaFor(shadow.blurRadius) + offset);
    }
    return static_cast<int>(std::ceil(furthest));
}

void CardShadow::follow(const QRect& cardGeometry, qreal radius, const std::vector<BoxShadow>& shadows)
{
    const int newReach = reach(shadows);
    // Geometry is set on every call, so the shadow follows moves even when nothing needs
    // re-rendering.
    setGeometry(cardGeometry.adjusted(-newReach, -newReach, newReach, newReach));
    // Any difference in size, radius, shadow count or any single shadow, in order, re-renders
    // every layer.
    bool unchanged = cardGeometry.size() == _cardSize && radius == _radius && _layers.size() == shadows.size();
    for (size_t index = 0; unchanged && index < shadows.size(); ++index) {
        unchanged = _layers[index].shadow == shadows[index];
    }
    if (unchanged) {
        return;
    }
    _cardSize = cardGeometry.size();
    _radius = radius;
    _reach = newReach;
    _layers.clear();
    for (const BoxShadow& shadow : shadows) {
        // Each layer is rendered at the smaller of the card size and renderedCardSize, so a large
        // card costs no more to render than a small one.
        _layers.push_back(Layer{shadow, _render(_cardSize.boundedTo(renderedCardSize(radius, shadow)), _radius, shadow)});
    }
    update();
}

QSize CardShadow::renderedCardSize(qreal radius, const BoxShadow& shadow)
{
    // Past its corners and the blur's reach a card's edge is straight, so its shadow's middle
    // line repeats: a card this large holds every line a larger one shows.
    const int margin = static_cast<int>(std::ceil(3 * sigmaFor(shadow.blurRadius)));
    // Two radii, two blur margins and 2 px: radius 12 with blur 12 gives 24 + 46 + 2 = 72 px.
    const int side = 2 * static_cast<int>(std::ceil(radius)) + 2 * margin + 2;
    return {side, side};
}

QImage CardShadow::_render(const QSize& cardSize, qreal radius, const BoxShadow& shadow)
{
    // An empty card or a fully transparent colour gives a null image, which paintEvent skips.
    if (cardSize.isEmpty() || shadow.color.alpha() == 0) {
        return QImage();
    }
    const qreal sigma = sigmaFor(shadow.blurRadius);
    const int margin = static_cast<int>(std::ceil(3 * sigma));
    // The mask is padded by three deviations on each side so the blur has room to fade out.
    QImage mask(cardSize + QSize(2 * margin, 2 * margin), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(margin, margin), QSizeF(cardSize)), radius, radius);
        painter.fillPath(shape, QColor(0, 0, 0, 255));
    }
    // Three box blurs come close to a Gaussian of this deviation.
    const int half = static_cast<int>(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0 - 0.5));
    // Each pass blurs the rows and then the columns. With a deviation of 7.43, half rounds from
    // 6.95 to 7, which is a 15-pixel box.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask.bits(), mask.width(), mask.height(), mask.bytesPerLine(), half, true);
        boxBlur(mask.bits(), mask.width(), mask.height(), mask.bytesPerLine(), half, false);
    }
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(shadow.color);
    QPainter painter(&image);
    // DestinationIn keeps the shadow colour only where the mask has alpha, scaled by that alpha.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return image;
}

void CardShadow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const Layer& layer : _layers) {
        if (layer.image.isNull()) {
            continue;
        }
        const QSize rendered = layer.image.size();
        // full is the rendered size plus how far the card outgrew the cap: a 200×100 card with a
        // 72 cap renders 118×118, and full becomes 246×146.
        const QSize full = rendered + (_cardSize - _cardSize.boundedTo(renderedCardSize(_radius, layer.shadow)));
        // This recovers the blur margin from the sizes: (246 − 200) / 2 = 23.
        const int margin = (full.width() - _cardSize.width()) / 2;
        // The origin puts the card's rectangle _reach pixels in, moved by the shadow's offset, so
        // a layer with a smaller blur starts further in.
        const QPoint origin = (QPointF(_reach - margin, _reach - margin) + layer.shadow.offset).toPoint();
        // Nine pieces: the corners as rendered, the middle line and column repeated across.
        const int middleX = rendered.width() / 2;
        const int middleY = rendered.height() / 2;
        const int sourceX[] = {0, middleX, middleX + 1, rendered.width()};
        const int sourceY[] = {0, middleY, middleY + 1, rendered.height()};
        // The single middle column is stretched across the width the card outgrew: with 118
        // rendered and 246 full, the targets are 0, 59, 188 and 246.
        const int targetX[] = {0, middleX, middleX + 1 + full.width() - rendered.width(), full.width()};
        const int targetY[] = {0, middleY, middleY + 1 + full.height() - rendered.height(), full.height()};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRect source(QPoint(sourceX[column], sourceY[row]), QPoint(sourceX[column + 1] - 1, sourceY[row + 1] - 1));
                const QRect target(origin + QPoint(targetX[column], targetY[row]),
                                   origin + QPoint(targetX[column + 1] - 1, targetY[row + 1] - 1));
                // Pieces with no area are skipped.
                if (!source.isEmpty() && !target.isEmpty()) {
                    painter.drawImage(target, layer.image, source);
                }
            }
        }
    }
}

}  // namespace vlm::app
