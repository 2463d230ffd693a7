/*
 * Builds and paints the lower-third bars, along with the track captions they can show. itemsOf
 * turns each shown lower third into an Item with its two lines, measures its bar plus margin,
 * places it and magnifies it by its scale. paint rebuilds the same bar and draws it through a
 * sprite cached per text, style, accent and scale.
 */
#include "draggable_lower_thirds.h"

#include "lower_third_bar.h"
#include "overlay_colors.h"
#include "overlay_placement.h"
#include "sprite_cache.h"

#include <QPainter>

namespace vlm::app {

QString trackCaption(const AudioTrack* track)
{
    if (track == nullptr)
        return {};
    // A blank or whitespace-only artist gives the title alone; a non-blank artist is joined
    // untrimmed.
    if (!track->artist.trimmed().isEmpty())
        return track->artist + QStringLiteral(" — ") + track->title;
    return track->title;
}

const AudioTrack* upNextTrack(const AudioState& audio)
{
    // Index -1 gives the first entry. On the last entry of a three-track playlist the index
    // becomes 3, and nothing is returned.
    const int next = audio.currentTrackIndex + 1;
    if (next < 0 || next >= static_cast<int>(audio.playlist.size()))
        return nullptr;
    return &audio.playlist[static_cast<std::size_t>(next)];
}

namespace {

QString secondLineOf(const ProgramLowerThird& lowerThird, const ProgramSnapshot& snapshot)
{
    switch (lowerThird.autoText) {
    case LowerThirdAuto::none:
        return QString::fromStdString(lowerThird.subtitle);
    case LowerThirdAuto::nowPlaying:
        return snapshot.trackCaption;
    case LowerThirdAuto::upNext:
        return snapshot.upNextCaption;
    }
    // Reached only for a value outside the three cases, and the second line is then empty.
    return {};
}

LowerThirdBar barOf(const DraggableLowerThirds::Item& item)
{
    return LowerThirdBar(item.firstLine, item.secondLine, item.lowerThird->style,
                         overlayColor(item.lowerThird->accentColor, OverlayColors::kDefaultAccent));
}

}  // namespace

std::vector<DraggableLowerThirds::Item> DraggableLowerThirds::itemsOf(const ProgramSnapshot& snapshot, QSizeF canvas)
{
    std::vector<Item> items;
    for (const ProgramLowerThird& lowerThird : snapshot.state.programFx.lowerThirds) {
        if (!lowerThird.shown)
            continue;
        // The Item points into the snapshot's list, so it stays valid only while that snapshot
        // lives.
        Item item{QString::fromStdString(lowerThird.id), QString::fromStdString(lowerThird.title),
                  secondLineOf(lowerThird, snapshot), {}, lowerThird.scale, &lowerThird};
        if (item.firstLine.trimmed().isEmpty() && item.secondLine.trimmed().isEmpty())
            continue;
        const QSizeF natural = barOf(item).size() + QSizeF(2 * kMargin, 2 * kMargin);
        item.box = magnifyOverlay(placeOverlay(canvas, natural, lowerThird.offsetX, lowerThird.offsetY), item.scale);
        items.push_back(std::move(item));
    }
    return items;
}

void DraggableLowerThirds::paint(QPainter& painter, const ProgramSnapshot& snapshot, QSizeF canvas, std::int64_t)
{
    const qreal deviceScale = deviceScaleOf(painter);
    for (const Item& item : itemsOf(snapshot, canvas)) {
        const LowerThirdBar bar = barOf(item);
        const QSizeF padded = bar.size() + QSizeF(2 * kMargin, 2 * kMargin);
        const QString key = SpriteCache::keyOf(
            {QStringLiteral("lowerThird"), item.firstLine, item.secondLine,
             QString::number(static_cast<int>(item.lowerThird->style)),
             QString::number(item.lowerThird->accentColor)});
        // The sprite is drawn at the magnified size with the painter scaled, so the bar lays out
        // at its natural size and only its pixels grow. The scale is appended to the key, so each
        // scale gets its own sprite.
        const QImage sprite = SpriteCache::fetch(key + QString::number(item.scale), padded * item.scale, deviceScale,
                                                 [&](QPainter& target) {
                                                     target.scale(item.scale, item.scale);
                                                     bar.paint(target, QPointF(kMargin, kMargin));
                                                 });
        SpriteCache::blit(painter, item.box.topLeft(), sprite);
    }
}

}  // namespace vlm::app
