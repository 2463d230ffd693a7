/*
 * Draws one asset tile and owns its corner "More" button. setSpec switches the tile to a graphic
 * and drops the thumbnail only when the picture file changes; setThumbnail supplies the new
 * picture. paintEvent draws the border, the picture or glyph, the label and the on-air badge, all
 * from the current spec. Both a click on "More" and the inherited long press emit menuRequested,
 * so an owner needs only one connection for the menu.
 */
#include "views/screens/live/parts/assets/asset_tile.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace vlm::app {

AssetTile::AssetTile(QWidget* parent) : TapTarget(parent)
{
    setObjectName(QStringLiteral("assetTile"));
    _more = new QToolButton(this);
    _more->setObjectName(QStringLiteral("assetMore"));
    _more->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more, QColor(255, 255, 255, 200)));
    _more->setAutoRaise(true);
    _more->setFixedSize(24, 24);
    _more->setCursor(Qt::PointingHandCursor);
    _more->setToolTip(AppLocalizations::copy(QStringLiteral("Resize / Remove"), QStringLiteral("ปรับขนาด / เอาออก")));
    connect(_more, &QToolButton::clicked, this, &AssetTile::menuRequested);
    connect(this, &TapTarget::longPressed, this, &AssetTile::menuRequested);
}

void AssetTile::setSpec(const AssetSpec& spec)
{
    // A spec with the same file keeps the current image, so refreshing a tile whose path is
    // unchanged does not blank its picture until a new one is set.
    if (spec.thumbnailPath != _spec.thumbnailPath)
        _thumbnail = {};
    _spec = spec;
    setAccessibleName(spec.label);
    update();
}

void AssetTile::setThumbnail(const QImage& picture)
{
    _thumbnail = picture;
    update();
}

void AssetTile::resizeEvent(QResizeEvent* event)
{
    TapTarget::resizeEvent(event);
    // The button is a child without a layout, so it is placed again on every resize, 2 px in from
    // the top right corner.
    _more->move(width() - _more->width() - 2, 2);
}

void AssetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor red = QColor::fromRgba(ViewStyle::kRed);
    // On air, the border is 2 px red; otherwise it is 1 px faint white. The rectangle is inset by
    // half the pen width, 1 px for a 2 px pen, so the whole stroke stays inside the widget.
    const qreal border = _spec.isOnAir ? 2.0 : 1.0;
    painter.setPen(QPen(_spec.isOnAir ? red : QColor(255, 255, 255, 26), border));
    painter.setBrush(QColor(255, 255, 255, _spec.isOnAir ? 18 : 10));
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 10, 10);

    // A 38 px square, centred across the tile and raised 8 px above its middle to leave room for
    // the label below it.
    const QRectF picture(width() / 2.0 - kThumbnailSize / 2.0, height() / 2.0 - kThumbnailSize / 2.0 - 8,
                         kThumbnailSize, kThumbnailSize);
    if (!_thumbnail.isNull()) {
        // Covers the square, cut to it.
        const QSizeF scaled = QSizeF(_thumbnail.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
        QPainterPath clip;
        clip.addRoundedRect(picture, 6, 6);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(QRectF(picture.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), _thumbnail);
        painter.restore();
    } else {
        // With no picture, the kind's glyph is drawn 5 px inside the square, at 55% opacity when
        // the graphic is off air.
        QColor icon(Qt::white);
        icon.setAlphaF(_spec.isOnAir ? 1.0 : 0.55);
        GlyphIcon::paint(painter, _spec.icon, icon, picture.adjusted(5, 5, -5, -5));
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, _spec.isOnAir ? 255 : 190));
    // A 16 px band 6 px below the picture, with 6 px side margins; the label is elided on the
    // right to fit that width.
    const QRectF label(6, picture.bottom() + 6, width() - 12, 16);
    painter.drawText(label, Qt::AlignCenter, painter.fontMetrics().elidedText(_spec.label, Qt::ElideRight, int(label.width())));
    if (_spec.isOnAir) {
        const QString on = AppLocalizations::copy(QStringLiteral("ON"), QStringLiteral("เปิด"));
        QFont badgeFont = font;
        badgeFont.setPixelSize(9);
        painter.setFont(badgeFont);
        // The badge sits in the top left corner and is as wide as the localized "ON" text plus 10
        // px.
        const QRectF badge(6, 6, painter.fontMetrics().horizontalAdvance(on) + 10, 15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawRoundedRect(badge, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, on);
    }
}

}  // namespace vlm::app
