/*
 * Draws the scoreboard in one of five styles chosen by the FX state: a capsule, a boxed two-column
 * score, coloured broadcast tabs, two esports panels, or bare shadowed text. size() and paint()
 * share _layout, and each style method computes its geometry and draws only when given a painter.
 * Most styles build rows of Pieces, each a size plus a draw function, which rowSize measures and
 * paintRow lays out left to right. Team logos come from the picture hash given at construction,
 * looked up by trimmed path, and paintLogo crops them square.
 */
#include "scoreboard_bar.h"

#include "graphics_text.h"
#include "overlay_colors.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <functional>
#include <vector>

namespace vlm::app {

namespace {

// One element of a row: its size and how it draws itself into its box.
struct Piece {
    // The width adds up along the row and the height sets the row's height. A piece with no paint
    // function only takes up space.
    QSizeF size;
    std::function<void(QPainter&, const QRectF&)> paint;
};

Piece gap(double width)
{
    // An empty function: paintRow skips drawing it but still advances by its width.
    return {QSizeF(width, 0), {}};
}

Piece textPiece(const QString& text, const QFont& font, const QColor& color, bool shadowed = false)
{
    // Sized from the font metrics. The lambda copies the text, font and colour, so the piece stays
    // valid after a builder returns the row.
    return {QSizeF(GraphicsText::width(font, text), GraphicsText::height(font)),
            [=](QPainter& painter, const QRectF& box) {
                GraphicsText::draw(painter, box.topLeft(), text, font, color,
                                   shadowed ? &GraphicsText::captionShadow() : nullptr);
            }};
}

Piece logoPiece(const QImage& picture, double size, double radius)
{
    // The lambda copies the picture and draws at `size`, which equals the piece's box size.
    return {QSizeF(size, size), [=](QPainter& painter, const QRectF& box) {
                ScoreboardBar::paintLogo(painter, picture, box.topLeft(), size, radius);
            }};
}

Piece dotPiece(const QColor& colour, double size)
{
    return {QSizeF(size, size), [=](QPainter& painter, const QRectF& box) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(box);
            }};
}

QSizeF rowSize(const std::vector<Piece>& pieces)
{
    QSizeF size(0, 0);
    for (const Piece& piece : pieces)
        size = QSizeF(size.width() + piece.size.width(), std::max(size.height(), piece.size.height()));
    return size;
}

// Pieces side by side, each centred on the row's middle line.
void paintRow(QPainter& painter, QPointF topLeft, double height, const std::vector<Piece>& pieces)
{
    double x = topLeft.x();
    for (const Piece& piece : pieces) {
        if (piece.paint)
            piece.paint(painter, QRectF(QPointF(x, topLeft.y() + (height - piece.size.height()) / 2), piece.size));
        x += piece.size.width();
    }
}

QFont roleFont(TextRole role, int weight, qreal letterSpacing = 0)
{
    return AppTheme::font(role, weight, letterSpacing);
}

QColor white(float alpha = 1.0f)
{
    return QColor::fromRgbF(1, 1, 1, alpha);
}

QColor black(float alpha)
{
    return QColor::fromRgbF(0, 0, 0, alpha);
}

void fillRounded(QPainter& painter, const QRectF& box, double radius, const QBrush& brush)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, brush);
}

}  // namespace

ScoreboardBar::ScoreboardBar(const ProgramFx& fx, const QHash<QString, QImage>& pictures, double maxWidth)
    : _fx(fx), _pictures(pictures), _maxWidth(maxWidth)
{
}

QString ScoreboardBar::name(const QString& name, const QFont& font, double maxWidth)
{
    // Uppercased before eliding, so the width is measured on the text that is drawn.
    return GraphicsText::elided(font, name.toUpper(), maxWidth);
}

QString ScoreboardBar::initial(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // One code unit may be half an emoji, or a letter without its marks.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, trimmed);
    // Finds the end of the first grapheme cluster, so a letter with a combining accent or an emoji
    // of several units is taken whole. For an e followed by a combining acute, end is 2.
    const qsizetype end = clusters.toNextBoundary();
    // If no boundary is found, the whole trimmed name is used.
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

QImage ScoreboardBar::overlayLogo(const std::string& path) const
{
    const QString trimmed = QString::fromStdString(path).trimmed();
    if (trimmed.isEmpty())
        return {};
    // A path missing from the hash yields a null image, which the styles treat as having no logo.
    return _pictures.value(trimmed);
}

void ScoreboardBar::paintLogo(QPainter& painter, const QImage& picture, QPointF topLeft, double size, double radius)
{
    // A null picture draws nothing and leaves its box empty.
    if (picture.isNull())
        return;
    const double side = std::min(picture.width(), picture.height());
    // Crops to a centred square: a 200 × 100 picture uses its middle 100 × 100, starting at x 50.
    const QRectF source((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    const QRectF target(topLeft, QSizeF(size, size));
    QPainterPath clip;
    clip.addRoundedRect(target, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rounded clip is intersected with any clip already set, such as a panel's rounded shape
    // in the esports style.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(target, picture, source);
    painter.restore();
}

QSizeF ScoreboardBar::size() const
{
    return _layout(nullptr, QPointF());
}

void ScoreboardBar::paint(QPainter& painter, QPointF topLeft) const
{
    // Save and restore keep the render hints, pens and brushes that the styles set out of the
    // caller's painter state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    _layout(&painter, topLeft);
    painter.restore();
}

QSizeF ScoreboardBar::_layout(QPainter* painter, QPointF topLeft) const
{
    switch (_fx.scoreboardStyle) {
    case ScoreboardStyle::pill:
        return _pill(painter, topLeft);
    case ScoreboardStyle::boxScore:
        return _boxScore(painter, topLeft);
    case ScoreboardStyle::broadcast:
        return _broadcast(painter, topLeft);
    case ScoreboardStyle::esports:
        return _esports(painter, topLeft);
    case ScoreboardStyle::minimal:
        return _minimal(painter, topLeft);
    }
    // Reached only for a value outside the five styles; it gives an empty size and draws nothing.
    return {};
}

QSizeF ScoreboardBar::_pill(QPainter* painter, QPointF topLeft) const
{
    const QFont nameFont = roleFont(TextRole::labelSmall, 800, 0.6);
    const QFont scoreFont = roleFont(TextRole::titleSmall, 900);
    // A score chip is the number with 6 of padding left and right and 1 above and below, on a
    // rounded fill of the team colour.
    const auto chip = [&](int score, const QColor& colour) {
        const QString text = QString::number(score);
        const QSizeF size(GraphicsText::width(scoreFont, text) + 12, GraphicsText::height(scoreFont) + 2);
        return Piece{size, [=](QPainter& target, const QRectF& box) {
                         fillRounded(target, box, 4, colour);
                         GraphicsText::draw(target, box.topLeft() + QPointF(6, 1), text, scoreFont, Qt::white);
                     }};
    };
    std::vector<Piece> row;
    const QImage logoA = overlayLogo(_fx.teamALogoPath);
    const QImage logoB = overlayLogo(_fx.teamBLogoPath);
    // A logo that can't be found leaves out both the logo and its gap.
    if (!logoA.isNull()) {
        row.push_back(logoPiece(logoA, 20, 10));
        row.push_back(gap(4));
    }
    row.push_back(textPiece(name(QString::fromStdString(_fx.teamAName), nameFont), nameFont, Qt::white));
    row.push_back(gap(8));
    row.push_back(chip(_fx.teamAScore, overlayColor(_fx.teamAColor, OverlayColors::kDefaultTeamA)));
    row.push_back(gap(8));
    row.push_back(textPiece(QStringLiteral("·"), scoreFont, white(0.6f)));
    row.push_back(gap(8));
    row.push_back(chip(_fx.teamBScore, overlayColor(_fx.teamBColor, OverlayColors::kDefaultTeamB)));
    row.push_back(gap(8));
    row.push_back(textPiece(name(QString::fromStdString(_fx.teamBName), nameFont), nameFont, Qt::white));
    if (!logoB.isNull()) {
        row.push_back(gap(4));
        row.push_back(logoPiece(logoB, 20, 10));
    }
    const QSizeF inner = rowSize(row);
    // 12 of padding left and right and 6 above and below. The corner radius of half the height,
    // used below, turns the box into a capsule.
    const QSizeF size(inner.width() + 24, inner.height() + 12);
    if (painter != nullptr) {
        fillRounded(*painter, QRectF(topLeft, size), size.height() / 2, black(0.78f));
        paintRow(*painter, topLeft + QPointF(12, 6), inner.height(), row);
    }
    return size;
}

QSizeF ScoreboardBar::_boxScore(QPainter* painter, QPointF topLeft) const
{
    // Clamped to 1..380, so a narrow `_maxWidth` shrinks the board and the width never drops below
    // 1.
    const double width = std::max(1.0, std::min(380.0, _maxWidth));
    const QString title = QString::fromStdString(_fx.scoreboardTitle).trimmed().toUpper();
    const QFont titleFont = roleFont(TextRole::labelSmall, 700, 1.5);
    // The title band exists only for a non-blank title. Its height is the title font's height plus
    // 6, and the text sits 3 below the band's top.
    const double band = title.isEmpty() ? 0 : GraphicsText::height(titleFont) + 6;
    const QFont nameFont = roleFont(TextRole::labelMedium, 800);
    const QFont scoreFont = roleFont(TextRole::titleMedium, 900);
    // Two equal columns, one on each side of a 1-wide divider.
    const double blockWidth = (width - 1) / 2;
    const auto block = [&](const std::string& teamName, int score, const std::string& logoPath, const QColor& colour) {
        const QString scoreText = QString::number(score);
        const QImage logo = overlayLogo(logoPath);
        const double scoreWidth = GraphicsText::width(scoreFont, scoreText);
        // The room the name may use: the column less 20 for padding, the 4-wide colour bar, two
        // gaps of 8, 30 for a logo and its gap, and the score. A 380-wide board gives columns of
        // 189.5, so without a logo and with a 20-wide score the name gets 129.5.
        const double nameRoom = blockWidth - 20 - 4 - 8 - (logo.isNull() ? 0 : 30) - 8 - scoreWidth;
        std::vector<Piece> row{{QSizeF(4, 22), [=](QPainter& target, const QRectF& box) { fillRounded(target, box, 2, colour); }},
                               gap(8)};
        if (!logo.isNull()) {
            row.push_back(logoPiece(logo, 24, 4));
            row.push_back(gap(6));
        }
        Piece namePiece = textPiece(name(QString::fromStdString(teamName), nameFont, std::max(0.0, nameRoom)), nameFont,
                                    Qt::white);
        // The name's piece takes the whole room whatever its text, so the score lands at the same
        // place in the column for any name length.
        namePiece.size.setWidth(std::max(0.0, nameRoom));
        row.push_back(namePiece);
        row.push_back(gap(8));
        row.push_back(textPiece(scoreText, scoreFont, Qt::white));
        return row;
    };
    const std::vector<Piece> blockA =
        block(_fx.teamAName, _fx.teamAScore, _fx.teamALogoPath, overlayColor(_fx.teamAColor, OverlayColors::kDefaultTeamA));
    const std::vector<Piece> blockB =
        block(_fx.teamBName, _fx.teamBScore, _fx.teamBLogoPath, overlayColor(_fx.teamBColor, OverlayColors::kDefaultTeamB));
    // Both columns share the taller row's height, so their rows line up.
    const double rowHeight = std::max(rowSize(blockA).height(), rowSize(blockB).height());
    const QSizeF size(width, band + 12 + rowHeight);
    if (painter != nullptr) {
        const QRectF box(topLeft, size);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter->fillPath(shape, black(0.85f));
        painter->save();
        // Clipping to the rounded shape lets the title band and the divider run to the box's edges
        // without spilling past its corners.
        painter->setClipPath(shape, Qt::IntersectClip);
        if (band > 0) {
            painter->fillRect(QRectF(topLeft, QSizeF(width, band)), white(0.08f));
            const QString shown = GraphicsText::elided(titleFont, title, width - 16);
            GraphicsText::draw(*painter,
                               topLeft + QPointF((width - GraphicsText::width(titleFont, shown)) / 2, 3), shown,
                               titleFont, white(0.72f));
        }
        const double rowTop = topLeft.y() + band;
        paintRow(*painter, QPointF(topLeft.x() + 10, rowTop + 6), rowHeight, blockA);
        painter->fillRect(QRectF(topLeft.x() + blockWidth, rowTop, 1, rowHeight + 12), white(0.16f));
        // The second column starts after the first column and the divider, with the same 10 of
        // padding.
        paintRow(*painter, QPointF(topLeft.x() + blockWidth + 1 + 10, rowTop + 6), rowHeight, blockB);
        painter->restore();
        painter->setPen(QPen(white(0.12f), 1));
        painter->setBrush(Qt::NoBrush);
        // The border is drawn after the clip is dropped, and it is inset by half a pixel so the
        // 1-wide line lies inside the box.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    return size;
}

QSizeF ScoreboardBar::_broadcast(QPainter* painter, QPointF topLeft) const
{
    const QFont nameFont = roleFont(TextRole::labelSmall, 800, 0.4);
    const QFont scoreFont = roleFont(TextRole::titleSmall, 900);
    const auto tab = [&](const std::string& teamName, const std::string& logoPath, const QColor& colour, bool logoFirst) {
        const QImage logo = overlayLogo(logoPath);
        std::vector<Piece> row;
        // Names are elided to 116 and coloured to contrast with the team's tab colour.
        Piece namePiece = textPiece(name(QString::fromStdString(teamName), nameFont, 116), nameFont, fgOn(colour));
        // Team A's logo goes before its name and team B's after it, so both logos sit at the outer
        // ends of the bar.
        if (!logo.isNull() && logoFirst) {
            row.push_back(logoPiece(logo, 18, 4));
            row.push_back(gap(6));
        }
        row.push_back(namePiece);
        if (!logo.isNull() && !logoFirst) {
            row.push_back(gap(6));
            row.push_back(logoPiece(logo, 18, 4));
        }
        return row;
    };
    const QColor colourA = overlayColor(_fx.teamAColor, OverlayColors::kDefaultTeamA);
    const QColor colourB = overlayColor(_fx.teamBColor, OverlayColors::kDefaultTeamB);
    const std::vector<Piece> tabA = tab(_fx.teamAName, _fx.teamALogoPath, colourA, true);
    const std::vector<Piece> tabB = tab(_fx.teamBName, _fx.teamBLogoPath, colourB, false);
    const QString scoreA = QString::number(_fx.teamAScore);
    const QString scoreB = QString::number(_fx.teamBScore);
    // Every part shares one height: the tallest of the two tabs and the score text, plus 6 above
    // and below.
    const double height = std::max({rowSize(tabA).height() + 12, rowSize(tabB).height() + 12,
                                    GraphicsText::height(scoreFont) + 12});
    const double tabAWidth = rowSize(tabA).width() + 20;
    const double tabBWidth = rowSize(tabB).width() + 20;
    const double scoreAWidth = GraphicsText::width(scoreFont, scoreA) + 24;
    const double scoreBWidth = GraphicsText::width(scoreFont, scoreB) + 24;
    // Left to right: team A's tab, its score, a 1-wide divider, team B's score, and team B's tab.
    const QSizeF size(tabAWidth + scoreAWidth + 1 + scoreBWidth + tabBWidth, height);
    if (painter != nullptr) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(topLeft, size), 6, 6);
        painter->save();
        painter->setClipPath(shape, Qt::IntersectClip);
        // `x` is shared by the two lambdas below and each one advances it, so the order of the
        // calls sets the layout.
        double x = topLeft.x();
        const auto drawTab = [&](const std::vector<Piece>& row, double tabWidth, const QColor& colour) {
            painter->fillRect(QRectF(x, topLeft.y(), tabWidth, height), colour);
            paintRow(*painter, QPointF(x + 10, topLeft.y() + 6), height - 12, row);
            x += tabWidth;
        };
        const auto drawScore = [&](const QString& score, double scoreWidth) {
            painter->fillRect(QRectF(x, topLeft.y(), scoreWidth, height), black(0.85f));
            // The score sits 12 in from its cell's left edge, half of the 24 of padding added to
            // its width, so it is centred.
            GraphicsText::draw(*painter, QPointF(x + 12, topLeft.y() + (height - GraphicsText::height(scoreFont)) / 2),
                               score, scoreFont, Qt::white);
            x += scoreWidth;
        };
        drawTab(tabA, tabAWidth, colourA);
        drawScore(scoreA, scoreAWidth);
        painter->fillRect(QRectF(x, topLeft.y(), 1, height), white(0.22f));
        x += 1;
        drawScore(scoreB, scoreBWidth);
        drawTab(tabB, tabBWidth, colourB);
        painter->restore();
    }
    return size;
}

QSizeF ScoreboardBar::_esports(QPainter* painter, QPointF topLeft) const
{
    constexpr double kPanelWidth = 96;
    const QFont nameFont = roleFont(TextRole::labelSmall, 700);
    const QFont scoreFont = roleFont(TextRole::titleLarge, 900);
    const QFont initialFont = roleFont(TextRole::titleSmall, 900);
    const QFont versusFont = roleFont(TextRole::labelSmall, 900);
    // Top to bottom: the 3-high colour stripe, 6 of space, the 32 logo or the 30 initial circle, 3
    // of space, the name, 2 of space, the score, and 8 below.
    const auto panelHeight = [&](const QImage& logo) {
        return 3 + 6 + (logo.isNull() ? 30.0 : 32.0) + 3 + GraphicsText::height(nameFont) + 2
            + GraphicsText::height(scoreFont) + 8;
    };
    const QImage logoA = overlayLogo(_fx.teamALogoPath);
    const QImage logoB = overlayLogo(_fx.teamBLogoPath);
    // Both panels take the taller height, so they match.
    const double height = std::max(panelHeight(logoA), panelHeight(logoB));
    // The middle column gives 6 on each side of the VS text, which is drawn at +6 within it.
    const double versusWidth = GraphicsText::width(versusFont, QStringLiteral("VS")) + 12;
    const QSizeF size(2 * kPanelWidth + versusWidth, height);
    // Measuring stops here; the panel drawing below is needed only when there is a painter.
    if (painter == nullptr)
        return size;
    const auto panel = [&](double left, const std::string& teamName, int score, const QImage& logo, const QColor& colour) {
        const QRectF box(left, topLeft.y(), kPanelWidth, height);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter->save();
        painter->setClipPath(shape, Qt::IntersectClip);
        painter->fillRect(box, black(0.85f));
        // The colour stripe runs across the panel's top, and the clip rounds its corners along
        // with the panel's.
        painter->fillRect(QRectF(box.topLeft(), QSizeF(kPanelWidth, 3)), colour);
        const double middle = box.center().x();
        double y = box.top() + 3 + 6;
        // A logo that could not be read shows the initial, as a team without a logo does.
        if (!logo.isNull()) {
            paintLogo(*painter, logo, QPointF(middle - 16, y), 32, 6);
            y += 32;
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            painter->drawEllipse(QRectF(middle - 15, y, 30, 30));
            const QString initial = ScoreboardBar::initial(QString::fromStdString(teamName));
            // The initial is centred in the 30-wide circle with its middle at y + 15, in a colour
            // chosen against the team colour.
            GraphicsText::draw(*painter,
                               QPointF(middle - GraphicsText::width(initialFont, initial) / 2,
                                       y + 15 - GraphicsText::height(initialFont) / 2),
                               initial, initialFont, fgOn(colour));
            y += 30;
        }
        y += 3;
        // Names are elided to 84 inside the 96-wide panel and drawn centred.
        const QString shownName = name(QString::fromStdString(teamName), nameFont, 84);
        GraphicsText::draw(*painter, QPointF(middle - GraphicsText::width(nameFont, shownName) / 2, y), shownName,
                           nameFont, Qt::white);
        y += GraphicsText::height(nameFont) + 2;
        const QString scoreText = QString::number(score);
        GraphicsText::draw(*painter, QPointF(middle - GraphicsText::width(scoreFont, scoreText) / 2, y), scoreText,
                           scoreFont, Qt::white);
        painter->restore();
    };
    panel(topLeft.x(), _fx.teamAName, _fx.teamAScore, logoA, overlayColor(_fx.teamAColor, OverlayColors::kDefaultTeamA));
    GraphicsText::draw(*painter,
                       QPointF(topLeft.x() + kPanelWidth + 6, topLeft.y() + (height - GraphicsText::height(versusFont)) / 2),
                       QStringLiteral("VS"), versusFont, white(0.7f), &GraphicsText::captionShadow());
    panel(topLeft.x() + kPanelWidth + versusWidth, _fx.teamBName, _fx.teamBScore, logoB,
          overlayColor(_fx.teamBColor, OverlayColors::kDefaultTeamB));
    return size;
}

QSizeF ScoreboardBar::_minimal(QPainter* painter, QPointF topLeft) const
{
    const QFont nameFont = roleFont(TextRole::labelSmall, 800, 0.4);
    const QFont scoreFont = roleFont(TextRole::titleMedium, 900);
    // There is no background here. Every text piece carries the caption shadow so it reads
    // directly on the picture, and an 8-wide dot in the team colour sits at each outer end.
    const std::vector<Piece> row{
        dotPiece(overlayColor(_fx.teamAColor, OverlayColors::kDefaultTeamA), 8),
        gap(4),
        textPiece(name(QString::fromStdString(_fx.teamAName), nameFont, 110), nameFont, Qt::white, true),
        gap(8),
        textPiece(QString::number(_fx.teamAScore), scoreFont, Qt::white, true),
        textPiece(QStringLiteral(" – "), scoreFont, white(0.7f), true),
        textPiece(QString::number(_fx.teamBScore), scoreFont, Qt::white, true),
        gap(8),
        textPiece(name(QString::fromStdString(_fx.teamBName), nameFont, 110), nameFont, Qt::white, true),
        gap(4),
        dotPiece(overlayColor(_fx.teamBColor, OverlayColors::kDefaultTeamB), 8),
    };
    const QSizeF size = rowSize(row);
    if (painter != nullptr)
        paintRow(*painter, topLeft, size.height(), row);
    return size;
}

}  // namespace vlm::app
