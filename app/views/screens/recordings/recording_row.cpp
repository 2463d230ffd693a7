/*
 * Shows one saved recording as a card with a play button and a menu button as real child widgets,
 * while the file name and the facts line are painted in paintEvent into the span between those two
 * buttons. setValues stores the values, rebuilds the facts, picks the play icon and its spoken
 * name, makes the scrub bar on first preview, then refreshes the tooltip and asks for a repaint.
 * _textSpan derives the text area from the two buttons' geometries, so shownName, the tooltip and
 * the painting all follow the layout. Clicks and menu actions are re-emitted as signals carrying
 * the row's file.
 */
#include "recording_row.h"

#include "l10n/app_localizations.h"
#include "recordings_texts.h"
#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/scrub_slider.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>

namespace vlm::app {

namespace {

// Used both as the play button's fixed size and as the scrub bar's left margin, so the bar lines
// up under the name.
constexpr int kPlaySize = 40;

// Drawn once per look and shared by every row.
const QIcon& cachedIcon(GlyphIcon::Kind kind, QRgb color, qreal opacity)
{
    // Static and never pruned, so each distinct kind, colour and opacity is drawn once for the
    // program's life; returning a reference is sound because std::map keeps its values in place
    // when others are inserted.
    static std::map<std::tuple<int, QRgb, int>, QIcon> icons;
    // Opacity is keyed in whole percent, truncated: 0.35 gives 35, and 0.355 gives 35.5, which is
    // cut to 35 and so reuses the same icon.
    const auto key = std::make_tuple(static_cast<int>(kind), color, static_cast<int>(opacity * 100));
    auto found = icons.find(key);
    if (found == icons.end())
        found = icons.emplace(key, GlyphIcon::icon(kind, ViewStyle::color(color, opacity))).first;
    return found->second;
}

}  // namespace

RecordingRow::RecordingRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingRow"));
    _nameFont = ViewStyle::scaled(font(), 1.0, QFont::Bold);
    _metaFont = ViewStyle::scaled(font(), 0.82);
    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(12, 10, 8, 10);
    _outer->setSpacing(4);
    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    _play = new QToolButton(this);
    _play->setObjectName(QStringLiteral("recordingPlay"));
    _play->setFixedSize(kPlaySize, kPlaySize);
    _play->setIconSize(QSize(22, 22));
    _play->setAutoRaise(true);
    // The lambda reads _values.file when clicked, so it emits whichever file the last setValues
    // gave this reused row.
    connect(_play, &QToolButton::clicked, this, [this]() { emit playRequested(_values.file); });
    line->addWidget(_play);
    // The name and the facts are painted between the two buttons.
    line->addStretch(1);
    _menuButton = new QToolButton(this);
    _menuButton->setObjectName(QStringLiteral("recordingMenu"));
    _menuButton->setAutoRaise(true);
    _menuButton->setIcon(cachedIcon(GlyphIcon::Kind::more, ViewStyle::kGrey, 1.0));
    IconControl::setName(_menuButton, AppLocalizations::copy(QStringLiteral("Recording actions"), QStringLiteral("ตัวเลือกไฟล์อัด")));
    IconControl::fitHitArea(_menuButton);
    connect(_menuButton, &QToolButton::clicked, this, [this]() { openMenu(); });
    line->addWidget(_menuButton);
    _outer->addLayout(line);
}

void RecordingRow::setValues(const RecordingRowValues& values)
{
    // The facts are three strings, a label, the size and the recording time; metaText joins them
    // with spaces and paintEvent draws them one after another.
    _values = values;
    _meta = {AppLocalizations::copy(QStringLiteral("Recorded mix"), QStringLiteral("Mix ที่อัดไว้")),
             FormatUtils::formatFileSize(values.file.sizeBytes), RecordingsTexts::recordedAt(values.file.createdAtMs)};
    // A playing row shows pause; a row that cannot play is grey at 35% opacity, otherwise purple
    // at full strength.
    _play->setIcon(cachedIcon(values.isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play,
                              values.canPlay ? ViewStyle::kPurple : ViewStyle::kGrey, values.canPlay ? 1.0 : 0.35));
    _play->setEnabled(values.canPlay);
    // The spoken name checks canPlay first, so a blocked row says to stop recording even if it is
    // the previewed one.
    if (!values.canPlay)
        IconControl::setName(_play, AppLocalizations::copy(QStringLiteral("Stop recording to listen"), QStringLiteral("หยุดอัดก่อนเปิดฟัง")));
    else if (values.isPlaying)
        IconControl::setName(_play, AppLocalizations::copy(QStringLiteral("Pause preview"), QStringLiteral("พักการฟัง")));
    else
        IconControl::setName(_play, AppLocalizations::copy(QStringLiteral("Listen"), QStringLiteral("เปิดฟัง")));
    // Only the previewed row has a scrub bar; it is made when first needed.
    if (values.isPreviewFile && !_scrub) {
        _scrub = new ScrubSlider(ScrubSlider::Look::accent, this);
        _scrub->setObjectName(QStringLiteral("scrubBar"));
        // Under the name: the play control's width and the gap.
        _scrub->setContentsMargins(kPlaySize + 10, 0, 8, 0);
        connect(_scrub, &ScrubSlider::seekRequested, this, &RecordingRow::seekRequested);
        _outer->addWidget(_scrub);
    }
    // Once made, the scrub bar is kept and only hidden, because the library reuses rows and the
    // same row may later show another file.
    if (_scrub) {
        _scrub->setVisible(values.isPreviewFile);
        if (values.isPreviewFile)
            _scrub->setPosition(values.positionMs / 1000.0, values.lengthMs / 1000.0);
    }
    // The name may have changed, so the tooltip is recomputed; update repaints the painted name
    // and facts.
    _updateToolTip();
    update();
}

QString RecordingRow::metaText() const
{
    return _meta.join(QLatin1Char(' '));
}

PopupMenu* RecordingRow::openMenu()
{
    // WA_DeleteOnClose frees the menu when it closes; the returned pointer is only valid until
    // then.
    auto* menu = new PopupMenu(this);
    menu->setObjectName(QStringLiteral("recordingRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied when the menu opens, so each action emits the file shown at that moment even if
    // setValues changes the row while the menu is up.
    const RecordedFile file = _values.file;
    connect(menu->addEntry(AppLocalizations::copy(QStringLiteral("Share"), QStringLiteral("แชร์")), QStringLiteral("share")),
            &QAction::triggered, this, [this, file]() { emit shareRequested(file); });
    QAction* rename =
        menu->addEntry(AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")), QStringLiteral("rename"));
    connect(rename, &QAction::triggered, this, [this, file]() { emit renameRequested(file); });
    menu->addSeparator();
    QAction* remove =
        menu->addDangerEntry(AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")), QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, file]() { emit deleteRequested(file); });
    // The file being written would be lost by a delete and moved under the writer by a rename.
    rename->setEnabled(!_values.isBeingRecorded);
    remove->setEnabled(!_values.isBeingRecorded);
    menu->popupBelow(_menuButton);
    return menu;
}

std::pair<int, int> RecordingRow::_textSpan() const
{
    // A 10 px gap after the play button, matching the row's spacing, and 8 px before the menu; on
    // a very narrow row right can fall below left.
    return {_play->geometry().right() + 10, _menuButton->geometry().left() - 8};
}

QString RecordingRow::shownName() const
{
    const auto [left, right] = _textSpan();
    const QString name = QString::fromStdString(_values.file.fileName);
    // The width is clamped at zero so a negative span never reaches elidedText.
    return QFontMetrics(_nameFont).elidedText(name, Qt::ElideRight, std::max(0, right - left));
}

void RecordingRow::_updateToolTip()
{
    // The painted name may be cut: the row's tooltip gives it whole.
    const QString name = QString::fromStdString(_values.file.fileName);
    // An empty tooltip when the whole name fits, so only cut names get one.
    setToolTip(shownName() == name ? QString() : name);
}

void RecordingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text span follows the width, so a name that fit may now be cut, or the reverse.
    _updateToolTip();
}

void RecordingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ViewStyle::color(ViewStyle::kGrey, 0.15), 1));
    painter.setBrush(_values.isPreviewFile ? ViewStyle::color(ViewStyle::kPurple, 0.06) : QColor(Qt::white));
    // The half-pixel inset puts the 1 px border on the pixel grid inside the widget; the previewed
    // row gets a light purple fill.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const auto [left, right] = _textSpan();
    const int top = _play->geometry().top();
    // With no room between the buttons only the card is drawn.
    if (right <= left)
        return;
    painter.setFont(_nameFont);
    painter.setPen(ViewStyle::color(ViewStyle::kText));
    const QFontMetrics nameMetrics(_nameFont);
    const QString name = shownName();
    // The name takes one line at the play button's top, the facts go 2 px below it.
    painter.drawText(QRect(left, top, right - left, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(_metaFont);
    painter.setPen(ViewStyle::color(ViewStyle::kGrey));
    const QFontMetrics metaMetrics(_metaFont);
    int x = left;
    // Items go left to right with a 12 px gap, each cut to the room left: with left 60, right 300
    // and a first item 100 px wide, the next starts at 172; drawing stops once x reaches right.
    for (const QString& item : _meta) {
        const QString text = metaMetrics.elidedText(item, Qt::ElideRight, std::max(0, right - x));
        painter.drawText(QRect(x, top + nameMetrics.height() + 2, right - x, metaMetrics.height()), Qt::AlignLeft, text);
        x += metaMetrics.horizontalAdvance(text) + 12;
        if (x >= right)
            break;
    }
}

}  // namespace vlm::app
