/*
 * Shows the program picture in a StudioMonitor fed by a ProgramSnapshotSource, with a caption
 * strip along the bottom and a row of chips at the top right. setStates updates the live flag, the
 * caption, the aspect chip and the on-air count. _place then sizes the monitor and moves the
 * caption and chips off any on-picture graphics that graphicAreas reports, using the pure
 * placeChrome. Placement reruns on resize, on every setStates, and when a new snapshot carries a
 * different look from the one last placed against.
 */
#include "program_monitor.h"

#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "models/broadcast_vm_state.h"
#include "program_info_chip.h"
#include "program_silence_notice.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/aspect_label.h"
#include "views/program/graphics/news_ticker.h"
#include "views/program/graphics/program_clock_overlay.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/program/program_renderer.h"
#include "views/program/program_snapshot_source.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/named_widgets.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vlm::app {

namespace {

constexpr int kCaptionHeight = 40;
constexpr int kChipInset = 10;
constexpr int kChipGap = 6;
// The snapshots are drawn at the size of the widest output the program goes out at.
constexpr QSize kOutputSize(1280, 1280);

// The caption's backdrop: 66 % black at the bottom, clear at the top.
class CaptionBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 168));
        painter.fillRect(rect(), gradient);
    }
};

// The first of `taken` that `area` meets.
const QRect* firstMet(const QRect& area, const std::vector<QRect>& taken)
{
    // Returns a pointer into `taken`, which is valid only while that vector lives unchanged;
    // placeChrome uses it within one loop step.
    for (const QRect& other : taken) {
        if (area.intersects(other))
            return &other;
    }
    return nullptr;
}

}  // namespace

ProgramMonitor::ProgramMonitor(LocalCameraViewModel& camera, const AudioViewModel& audio, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveProgramMonitor"));
    setMinimumHeight(kMinimumHeight);
    _monitor = new StudioMonitor(this);
    NamedWidgets::put(NamedWidgets::kProgramOutputBoundary, _monitor);
    _snapshots = new ProgramSnapshotSource(camera, this);
    _snapshots->followAudio(audio);
    _snapshots->setOutputSize(kOutputSize);
    _snapshots->setShowsStatusPill(true);
    // The monitor starts on the source's current snapshot, so it is not blank until the first
    // change signal.
    _monitor->setSnapshot(_snapshots->current());
    connect(_snapshots, &ProgramSnapshotSource::changed, this, &ProgramMonitor::_followSnapshot);
    // Drags, pinches and the wheel on the graphics hand the moved look to the view model, which
    // publishes it to this monitor and to the broadcast alike.
    _monitor->setProgramFxAccess(programFxAccessOf(camera));
    // Parented to this monitor, which owns it; no pointer to it is kept.
    new ProgramSilenceNotice(this, *_snapshots);
    connect(_monitor, &StudioMonitor::assignProgramSourceRequested, this, &ProgramMonitor::assignProgramSourceRequested);
    connect(_monitor, &StudioMonitor::assignLayoutSlotRequested, this, &ProgramMonitor::assignLayoutSlotRequested);

    _caption = new CaptionBackdrop(this);
    _caption->setObjectName(QStringLiteral("liveProgramCaption"));
    // The caption ignores the mouse, so taps over it reach the StudioMonitor below, whose
    // assignment requests are forwarded above.
    _caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(_caption);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    auto* icon = new QLabel(_caption);
    icon->setFixedSize(16, 16);
    _captionIcon = icon;
    row->addWidget(icon, 0, Qt::AlignBottom);
    _captionText = new ElidedLabel(_caption);
    _captionText->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    // Camera names are typed by people: never markup.
    _captionText->setTextFormat(Qt::PlainText);
    row->addWidget(_captionText, 1, Qt::AlignBottom);

    _aspectChip = new ProgramInfoChip(this);
    _aspectChip->setObjectName(QStringLiteral("liveAspectChip"));
    _onAirChip = new ProgramInfoChip(this);
    _onAirChip->setObjectName(QStringLiteral("liveOnAirChip"));
    // Hidden until setStates sees at least one live channel.
    _onAirChip->hide();
}

ProgramMonitor::~ProgramMonitor() = default;

// Precedence: a program image wins over a program camera, which wins over the two fallbacks. While
// broadcasting with neither, the caption reports no output instead of inviting a tap.
ProgramMonitor::Caption ProgramMonitor::captionOf(const LocalCameraVmState& camera, bool anyActive)
{
    if (!camera.programFx.programImagePath.empty())
        return {GlyphIcon::Kind::brokenImage, AppLocalizations::copy(QStringLiteral("Program image"), QStringLiteral("ภาพนิ่งออกอากาศ"))};
    if (const auto programCamera = camera.programCamera())
        return {GlyphIcon::Kind::videocam, QString::fromStdString(programCamera->name)};
    if (anyActive)
        return {GlyphIcon::Kind::videocam,
                AppLocalizations::copy(QStringLiteral("No program output"), QStringLiteral("ยังไม่มีภาพออกอากาศ"))};
    return {GlyphIcon::Kind::touch,
            AppLocalizations::copy(QStringLiteral("Tap to set the program source"), QStringLiteral("แตะเพื่อเลือกภาพออกอากาศ"))};
}

void ProgramMonitor::setStates(const LocalCameraVmState& camera, const BroadcastVmState& broadcast)
{
    const bool anyActive = broadcast.anyActive();
    _snapshots->setBroadcastActive(anyActive);
    const auto programNode = camera.programNode();
    _monitor->setLive(programNode && programNode->liveEnabled);
    const Caption caption = captionOf(camera, anyActive);
    // The empty-text check makes the first call fill the label, even when the computed caption
    // equals the one already held in _shownCaption.
    if (caption != _shownCaption || _captionText->fullText().isEmpty()) {
        _shownCaption = caption;
        // The caption icon was created as a QLabel in the constructor, which is what this cast
        // relies on.
        static_cast<QLabel*>(_captionIcon)->setPixmap(GlyphIcon::pixmap(caption.icon, Qt::white, 16));
        _captionText->setFullText(caption.text);
    }
    _aspectChip->setValues(aspectLabel(camera.programFx.aspect), std::nullopt);
    const int liveCount = broadcast.liveCount();
    // The chip's text is set even while it is hidden, so it is current when the count rises above
    // zero.
    _onAirChip->setVisible(liveCount > 0);
    _onAirChip->setValues(AppLocalizations::copy(QStringLiteral("ON AIR · "), QStringLiteral("ออกอากาศ · ")) + QString::number(liveCount),
                          GlyphIcon::Kind::broadcast, QColor::fromRgba(ConsolePalette::kRed));
    // Placement depends on which chips are visible and on their sizes, so it follows every state
    // push.
    _place();
}

ProgramMonitor::ChromePlaces ProgramMonitor::placeChrome(const QRect& box, int captionHeight, QSize chips,
                                                        const std::vector<QRect>& taken)
{
    // The caption starts flush with the box's bottom, full width. With box top 0 and height 360,
    // bottom() is 359, so the caption spans 320 to 359.
    QRect caption(box.left(), box.bottom() + 1 - captionHeight, box.width(), captionHeight);
    // Each step ends above the area met, so the caption only ever rises.
    for (const QRect* met = firstMet(caption, taken); met && caption.top() >= box.top(); met = firstMet(caption, taken))
        caption.moveBottom(met->top() - 1);
    // If rising pushed it above the box, there is no free band, and the caption goes back to the
    // bottom edge over the graphics. With a ticker at 330 to 359 in that box, it instead settles
    // at 290 to 329.
    if (caption.top() < box.top())
        caption.moveBottom(box.bottom());
    // The chips must also avoid where the caption ended up, so it joins the taken areas.
    std::vector<QRect> takenWithCaption = taken;
    takenWithCaption.push_back(caption);
    // The row starts kChipInset in from the top-right corner. With box right at 639 and a 100-wide
    // row, its left is 640 − 10 − 100 = 530 and its top is 10.
    const QRect topRight(QPoint(box.right() + 1 - kChipInset - chips.width(), box.top() + kChipInset), chips);
    QRect row = topRight;
    // Each step ends below the area met, so the row only ever sinks.
    for (const QRect* met = firstMet(row, takenWithCaption); met && row.bottom() <= box.bottom();
         met = firstMet(row, takenWithCaption))
        row.moveTop(met->bottom() + 1 + kChipGap);
    // If sinking ran past the bottom, the row falls back to the top-right corner, over whatever is
    // there.
    return {caption, row.bottom() <= box.bottom() ? row : topRight};
}

std::vector<QRect> ProgramMonitor::graphicAreas() const
{
    const std::shared_ptr<const ProgramSnapshot> snapshot = _snapshots->current();
    const QRectF box = _monitor->pictureBox();
    std::vector<QRect> areas;
    // No areas are reported without a snapshot, for a snapshot that is not the main one, or while
    // the picture box is empty.
    if (!snapshot || !snapshot->isMain || box.isEmpty())
        return areas;
    const ProgramFx& fx = snapshot->state.programFx;
    const QSizeF canvas = ProgramRenderer::canvasFor(fx.aspect);
    // One scale, taken from the widths, maps canvas units to monitor pixels: a canvas twice as
    // wide as the box gives 0.5.
    const double scale = box.width() / canvas.width();
    const auto onMonitor = [&](const QRectF& area) {
        // toAlignedRect rounds outward to whole pixels, so rounding never shrinks a graphic's
        // area.
        return QRectF(box.topLeft() + area.topLeft() * scale, area.size() * scale).toAlignedRect();
    };
    for (const ProgramLayoutPass::OverlayBox& overlay : ProgramRenderer::layout(*snapshot, canvas).overlays)
        areas.push_back(onMonitor(overlay.box));
    // The clock pill counts only when its face has text at this moment.
    const ProgramClockOverlay::Face clock = ProgramClockOverlay::faceAt(fx, QDateTime::currentMSecsSinceEpoch());
    if (!clock.text.isEmpty())
        areas.push_back(onMonitor(ProgramClockOverlay::pillBox(clock, canvas)));
    if (const std::optional<QRectF> ticker = NewsTicker::barOf(fx, canvas))
        areas.push_back(onMonitor(*ticker));
    return areas;
}

void ProgramMonitor::_followSnapshot()
{
    const std::shared_ptr<const ProgramSnapshot> snapshot = _snapshots->current();
    _monitor->setSnapshot(snapshot);
    // Frames come many times a second; the graphics move only with the look.
    if (snapshot && snapshot->state.programFx != _placedFx)
        _place();
}

QString ProgramMonitor::captionText() const
{
    return _captionText->fullText();
}

void ProgramMonitor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chrome's positions follow the picture box, which follows the widget's size.
    _place();
}

void ProgramMonitor::_place()
{
    // The monitor must fill the widget first, since its pictureBox is read next.
    _monitor->setGeometry(rect());
    const QRect box = _monitor->pictureBox().toAlignedRect();
    QSize row(0, 0);
    // Visible chips add up with kChipGap between them: chips 80 and 50 wide give a 136-wide row.
    // The row is as tall as the taller chip.
    for (ProgramInfoChip* chip : {_onAirChip, _aspectChip}) {
        if (chip->isHidden())
            continue;
        const QSize size = chip->sizeHint();
        row = QSize(row.width() + (row.width() > 0 ? kChipGap : 0) + size.width(), std::max(row.height(), size.height()));
    }
    // Records the look this placement is computed against, so _followSnapshot reruns it only when
    // a later snapshot differs.
    if (const std::shared_ptr<const ProgramSnapshot> snapshot = _snapshots->current())
        _placedFx = snapshot->state.programFx;
    const ChromePlaces places = placeChrome(box, kCaptionHeight, row, graphicAreas());
    _caption->setGeometry(places.caption);
    // Chips fill the row from its right edge leftwards in list order, so the on-air chip is
    // rightmost and the aspect chip sits to its left.
    int right = places.chips.right() + 1;
    for (ProgramInfoChip* chip : {_onAirChip, _aspectChip}) {
        if (chip->isHidden())
            continue;
        const QSize size = chip->sizeHint();
        chip->setGeometry(right - size.width(), places.chips.top(), size.width(), size.height());
        right -= size.width() + kChipGap;
    }
    // Raised in this order, so the chips stack above the caption and both stay above the monitor
    // widget.
    _caption->raise();
    _aspectChip->raise();
    _onAirChip->raise();
}

}  // namespace vlm::app
