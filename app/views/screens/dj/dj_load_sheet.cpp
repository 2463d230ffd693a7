/*
 * Builds the content of the bottom sheet that loads one deck: a drag handle, a title naming the
 * deck and a row that starts the file picker. Only when the given queue is non-empty does it add a
 * divider, a count header and a scrolling list with one row per track. Each row is a DjSheetRow
 * that runs its own callback when the mouse is released inside it. Queue rows hold a copy of their
 * track, so later changes to the queue do not reach them. After construction the widget keeps no
 * state and only reports choices through onPickFiles and onTrack.
 */
#include "views/screens/dj/dj_load_sheet.h"

#include "views/screens/dj/dj_colors.h"
#include "views/screens/dj/dj_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// A row the whole of which is one tap target.
class DjSheetRow : public QFrame {
public:
    DjSheetRow(std::function<void()> onTap, QWidget* parent) : QFrame(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("sheetRow"));
        // The style is keyed to the object name set just above. Hover and rounded corners apply
        // only while the row keeps that name.
        setStyleSheet(QStringLiteral("#sheetRow { border-radius: 10px; } #sheetRow:hover { background: rgba(255,255,255,0.06); }"));
        // WA_Hover makes the widget receive hover events and repaint on entering and leaving,
        // which the :hover rule needs in order to show.
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Accepting the press stops it from propagating to the parent, so the row alone handles the
    // gesture.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        // The tap fires only if the release lands inside the row, so pressing and then dragging
        // off cancels it.
        if (rect().contains(event->position().toPoint()))
            _onTap();
    }

private:
    // Called on each completed tap; the constructor takes it by value and moves it in.
    std::function<void()> _onTap;
};

// The square with a note on a gradient of the two deck accents.
QLabel* djTrackArt(QWidget* parent)
{
    QPixmap art(36, 36);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 36, 36);
    gradient.setColorAt(0, DjColors::deckA());
    gradient.setColorAt(1, DjColors::deckB());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, 36, 36), 8, 8);
    // A 20-pixel note at (8, 8) leaves an 8-pixel margin on each side of the 36-pixel square.
    painter.drawPixmap(8, 8, GlyphIcon::pixmap(GlyphIcon::Kind::note, Qt::white, 20));
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(art);
    label->setFixedSize(36, 36);
    return label;
}

QLabel* djSheetLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so a title or name containing markup is shown literally rather than rendered.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

DjLoadSheet::DjLoadSheet(const QString& deck, std::vector<AudioTrack> queue, std::function<void()> onPickFiles,
                         std::function<void(const AudioTrack&)> onTrack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("djLoadSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.25); border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* title = djSheetLabel(DjTexts::loadDeckTitle(deck), QStringLiteral("color: white; font-size: 17px; font-weight: 800;"), this);
    title->setObjectName(QStringLiteral("loadSheetTitle"));
    column->addWidget(title);

    // The pick row calls onPickFiles unchanged; closing the sheet is left to the caller.
    auto* pick = new DjSheetRow(onPickFiles, this);
    pick->setObjectName(QStringLiteral("pickFiles"));
    auto* pickRow = new QHBoxLayout(pick);
    auto* folder = new QLabel(pick);
    folder->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::folder, DjColors::deckA(), 28));
    auto* pickText = new QVBoxLayout;
    pickText->addWidget(djSheetLabel(DjTexts::pickAudioFiles(), QStringLiteral("color: white; font-weight: 700;"), pick));
    pickText->addWidget(
        djSheetLabel(DjTexts::pickAudioFilesSubtitle(), QStringLiteral("color: rgba(255,255,255,0.55); font-size: 12px;"), pick));
    pickRow->addWidget(folder);
    pickRow->addLayout(pickText, 1);
    column->addWidget(pick);

    if (!queue.empty()) {
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.1);"));
        column->addWidget(divider);
        auto* header = djSheetLabel(DjTexts::fromNowPlaying(static_cast<int>(queue.size())),
                                 QStringLiteral("color: rgba(255,255,255,0.6); font-size: 12px; font-weight: 700;"), this);
        header->setObjectName(QStringLiteral("queueHeader"));
        column->addWidget(header);
        // No parent is given here; the list is handed to the scroll area below with setWidget.
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        int index = 0;
        for (const AudioTrack& track : queue) {
            // The lambda copies both onTrack and the track, so each row reports its own track even
            // after the queue vector goes away.
            auto* row = new DjSheetRow([onTrack, track]() { onTrack(track); }, list);
            // Rows are named queueRow0, queueRow1 and so on, in queue order.
            row->setObjectName(QStringLiteral("queueRow%1").arg(index++));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(6, 4, 6, 4);
            line->addWidget(djTrackArt(row));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            // ElidedLabel receives the full text through setFullText. The artist line is added
            // only for tracks with a non-empty artist.
            auto* name = new ElidedLabel(row);
            name->setTextFormat(Qt::PlainText);
            name->setFullText(track.title);
            name->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
            texts->addWidget(name);
            if (!track.artist.isEmpty()) {
                auto* artist = new ElidedLabel(row);
                artist->setTextFormat(Qt::PlainText);
                artist->setFullText(track.artist);
                artist->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.55); font-size: 12px;"));
                texts->addWidget(artist);
            }
            line->addLayout(texts, 1);
            rows->addWidget(row);
        }
        auto* scroll = new QScrollArea(this);
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The area and its viewport widget are made transparent, so the sheet's background shows
        // through.
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        scroll->setMaximumHeight(kQueueMaxHeight);
        // A short queue gets its full height with no scroll bar, and a long one is capped. For
        // example, a list hint of 150 gives a minimum of 150, while a hint of 900 gives a minimum
        // and maximum of 320, and the list scrolls.
        scroll->setMinimumHeight(std::min(kQueueMaxHeight, list->sizeHint().height()));
        column->addWidget(scroll);
    }
    column->addSpacing(8);
}

}  // namespace vlm::app
