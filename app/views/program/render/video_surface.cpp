/*
 * Turns one camera source's settings and its newest frame into a VideoSurfaceLook, then paints
 * that look. VideoSurfaceLook::of picks the status pill first. It then parses the stream address
 * into a profile, and the profile's kind chooses a helper: motion JPEG, snapshot and network video
 * each map frame statuses to a picture, icon, placeholder or dark fill. Empty, unsupported or
 * invalid addresses fall back to the device-camera or no-URL cards. paintVideoSurface draws only
 * from the look plus the time, and paints the pill last, over the content.
 */
#include "views/program/render/video_surface.h"

#include "views/program/render/program_palette.h"
#include "models/camera/local_camera_stream_profile.h"
#include "views/program/render/rounded_surface.h"
#include "views/widgets/camera/signal_card_painter.h"
#include "views/widgets/camera/state_icon_painter.h"
#include "views/widgets/camera/tiny_badge.h"

#include <QPainter>

#include <cmath>

namespace vlm::app {

namespace {

// Used only when the look is rounded; otherwise the corners are square.
constexpr double kVideoSurfaceRadius = 8;
// Distance of the pill from the surface's top-left corner.
constexpr double kPillInset = 8;
// Distance of the name badge from the bottom-right corner, on each axis.
constexpr double kBadgeInset = 8;
// As the camera widgets' pulse: up and back in twice this.
constexpr std::int64_t kSignalPulsePeriodMs = 1200;

// An address of only whitespace counts as none, so it takes the no-URL paths instead of being
// parsed.
bool isBlankAddress(const std::string& value)
{
    return QString::fromStdString(value).trimmed().isEmpty();
}

// A frame with a picture status but a null image is not a picture, so it falls through to the
// state cards.
bool hasPicture(const SourceFrame* frame)
{
    return frame && frame->status == SourceFrame::Status::picture && !frame->picture.isNull();
}

// Silence wins first: a silent frame gets the no-picture pill even for an inactive source, and
// even with showStatus off when marksSilence is set. Otherwise a pill needs showStatus. An
// inactive source reads IDLE. An active one reads LIVE when its accent equals kLiveAccent, else
// PVW in its own accent.
std::optional<StatusPillLook> pillOf(const VideoSurfaceInput& input, const SourceFrame* frame, bool thai)
{
    if (frame && frame->isSilent && (input.showStatus || input.marksSilence))
        return StatusPillLook{false, programText(thai, "No picture · ", "ไม่มีภาพ · ") + input.label,
                              QColor::fromRgba(VideoSurfaceLook::kNoPictureColour)};
    if (!input.showStatus)
        return std::nullopt;
    if (!input.active)
        return StatusPillLook{false, programText(thai, "IDLE", "ว่าง"), QColor::fromRgba(VideoSurfaceLook::kIdleGrey)};
    // Compares whole RGBA values, so an accent that differs only in alpha reads PVW.
    const bool isLive = input.accent.rgba() == VideoSurfaceLook::kLiveAccent;
    return StatusPillLook{true, isLive ? programText(thai, "LIVE", "สด") : programText(thai, "PVW", "พรีวิว"), input.accent};
}

// This PC's camera: its picture, or the signal card of its state.
void lookOfOwnDevice(VideoSurfaceLook& look, const VideoSurfaceInput& input, const SourceFrame* frame, bool thai)
{
    // The status text starts empty and is filled below by state; label, activity, accent and text
    // flag come straight from the input.
    SignalCardLook signal{input.label, {}, input.active, input.accent, input.showText};
    // An inactive input is idle whatever the frame says, so a picture from a stopped camera is not
    // shown.
    const bool isIdle = !input.active || (frame && frame->status == SourceFrame::Status::deviceIdle);
    if (!isIdle && hasPicture(frame)) {
        look.kind = VideoSurfaceLook::Kind::picture;
        look.picture = frame->picture;
        // Of all the paths, only this one sets the name badge; stream pictures carry none.
        if (input.showText)
            look.badge = input.label;
        return;
    }
    look.kind = VideoSurfaceLook::Kind::signalCard;
    if (isIdle) {
        signal.status = programText(thai, "Standby", "พร้อมรอ");
        signal.accent = QColor::fromRgba(VideoSurfaceLook::kIdleGrey);
    } else if (frame && frame->status == SourceFrame::Status::deviceFailed) {
        // An empty error text falls back to the generic unavailable message.
        signal.status = frame->errorText.isEmpty() ? programText(thai, "Camera preview unavailable", "เปิดพรีวิวกล้องไม่ได้")
                                                   : frame->errorText;
        signal.accent = QColor::fromRgba(VideoSurfaceLook::kStreamErrorColour);
    } else {
        // Active, not failed and no usable picture: still opening, or a picture status whose image
        // is null.
        signal.status = programText(thai, "Opening device camera", "กำลังเปิดกล้อง");
    }
    look.signal = signal;
}

// A picture comes first. Otherwise an undecodable frame shows the broken-image icon and a failed
// one the camera-off icon. Anything else, including no frame yet, shows the sensors icon.
void lookOfMotionJpeg(VideoSurfaceLook& look, const SourceFrame* frame)
{
    const bool isUndecodable = frame && frame->status == SourceFrame::Status::undecodable;
    if (hasPicture(frame)) {
        look.kind = VideoSurfaceLook::Kind::picture;
        look.picture = frame->picture;
        return;
    }
    look.kind = VideoSurfaceLook::Kind::stateIcon;
    if (isUndecodable)
        look.stateIcon = GlyphIcon::Kind::brokenImage;
    else if (frame && frame->status == SourceFrame::Status::failed)
        look.stateIcon = GlyphIcon::Kind::videocamOff;
    else
        look.stateIcon = GlyphIcon::Kind::sensors;
}

void lookOfVideo(VideoSurfaceLook& look, const VideoSurfaceInput& input, const SourceFrame* frame, bool thai)
{
    if (hasPicture(frame)) {
        look.kind = VideoSurfaceLook::Kind::picture;
        look.picture = frame->picture;
        return;
    }
    look.kind = VideoSurfaceLook::Kind::placeholder;
    // No frame yet counts as loading, so a fresh surface shows the loading placeholder.
    const auto status = frame ? frame->status : SourceFrame::Status::streamLoading;
    // Only the unavailable state takes the error colour; the invalid and loading states keep the
    // source's accent.
    if (status == SourceFrame::Status::streamUnavailable)
        look.placeholder = {GlyphIcon::Kind::warning, input.label, programText(thai, "Stream unavailable", "เปิดสตรีมไม่ได้"),
                            QColor::fromRgba(VideoSurfaceLook::kStreamErrorColour), input.showText};
    else if (status == SourceFrame::Status::streamInvalid)
        look.placeholder = {GlyphIcon::Kind::block, input.label,
                            programText(thai, "Invalid stream URL", "Stream URL ไม่ถูกต้อง"), input.accent, input.showText};
    else
        look.placeholder = {GlyphIcon::Kind::sync, input.label, programText(thai, "Loading stream", "กำลังโหลดสตรีม"),
                            input.accent, input.showText};
}

}  // namespace

VideoSurfaceLook VideoSurfaceLook::of(const VideoSurfaceInput& input, const SourceFrame* frame, bool thai)
{
    VideoSurfaceLook look;
    look.accent = input.accent;
    look.rounded = input.rounded;
    // The pill is decided before the body and does not depend on the address kind.
    look.pill = pillOf(input, frame, thai);
    const auto& source = input.source;
    // With no source or a blank address there is no profile, and the switch treats that as empty.
    const std::optional<LocalCameraStreamProfile> profile =
        source && !isBlankAddress(source->streamUrl) ? std::optional(LocalCameraStreamProfile::fromUrl(source->streamUrl))
                                              : std::nullopt;
    const auto kind = profile ? profile->kind : LocalCameraStreamKind::empty;
    switch (kind) {
    case LocalCameraStreamKind::motionJpeg:
        lookOfMotionJpeg(look, frame);
        return look;
    // While a snapshot is being fetched, or before any frame exists, the surface stays dark. Only
    // an explicit unavailable status shows the placeholder.
    case LocalCameraStreamKind::snapshot:
        if (hasPicture(frame)) {
            look.kind = Kind::picture;
            look.picture = frame->picture;
        } else if (frame && frame->status == SourceFrame::Status::snapshotUnavailable) {
            look.kind = Kind::placeholder;
            look.placeholder = {GlyphIcon::Kind::brokenImage, input.label,
                                programText(thai, "Snapshot unavailable", "โหลดภาพไม่ได้"), input.accent, input.showText};
        } else {
            look.kind = Kind::dark;
        }
        return look;
    case LocalCameraStreamKind::video:
        lookOfVideo(look, input, frame, thai);
        return look;
    // These kinds fall through to the handling below, so a device camera whose address is unusable
    // is still shown as a device.
    case LocalCameraStreamKind::empty:
    case LocalCameraStreamKind::unsupportedProtocol:
    case LocalCameraStreamKind::invalid:
        break;
    }
    // A device camera that is not local gets a signal card whose text depends only on activity.
    // Only a local one reads the frame.
    if (source && source->kind == LocalCameraSourceKind::deviceCamera) {
        if (input.isLocal) {
            lookOfOwnDevice(look, input, frame, thai);
            return look;
        }
        look.kind = Kind::signalCard;
        const QString status = input.active
                                   ? programText(thai, "Preview active from device camera", "กำลังพรีวิวจากกล้องของเครื่อง")
                                   : programText(thai, "Device camera", "กล้องของเครื่อง") + QStringLiteral(" — ") +
                                         programText(thai, "No stream URL", "ไม่มี URL สตรีม");
        look.signal = {input.label, status, input.active, input.accent, input.showText};
        return look;
    }
    // What remains: no source, or a stream source whose address is blank or was rejected by the
    // parser.
    look.kind = Kind::placeholder;
    QString subtitle;
    // In order: no source; active with a blank address; active with a non-blank address the parser
    // rejected; and inactive.
    if (!source)
        subtitle = programText(thai, "No source selected", "ยังไม่ได้เลือก source");
    else if (input.active && isBlankAddress(source->streamUrl))
        subtitle = QStringLiteral("Preview active. Waiting for stream URL.");
    else if (input.active)
        subtitle = QStringLiteral("Preview enabled. No stream URL yet.");
    else
        subtitle = QStringLiteral("No stream URL");
    look.placeholder = {GlyphIcon::Kind::videocamOff, input.label, subtitle, input.accent, input.showText};
    return look;
}

void paintVideoSurface(QPainter& painter, const QRectF& area, const VideoSurfaceLook& look, std::int64_t timeMs)
{
    const double radius = look.rounded ? kVideoSurfaceRadius : 0.0;
    if (look.kind == VideoSurfaceLook::Kind::picture) {
        paintRoundedPicture(painter, area, radius, look.picture);
        // The badge keeps its natural size, cut down to the area minus both insets, and is
        // anchored at the bottom-right inset. For example, a 120x20 badge in a 100x60 area at the
        // origin becomes 84x20 at (8, 32).
        if (!look.badge.isEmpty()) {
            const QSizeF badge = QSizeF(TinyBadge::sizeFor(look.badge))
                                     .boundedTo(area.size() - QSizeF(2 * kBadgeInset, 2 * kBadgeInset));
            TinyBadge::paint(painter,
                             QRectF(area.bottomRight() - QPointF(kBadgeInset + badge.width(), kBadgeInset + badge.height()),
                                    badge),
                             look.badge, look.accent);
        }
    } else {
        // The pulse runs up and back once per two periods while the card is active.
        const std::int64_t phase = ((timeMs % (2 * kSignalPulsePeriodMs)) + 2 * kSignalPulsePeriodMs) % (2 * kSignalPulsePeriodMs);
        // The double modulo keeps the phase in 0..2399 even for negative times. The pulse is a
        // triangle wave: 0 at phase 0, 1 at 1200 and 0 again at 2400, so phase 600 gives 0.5. An
        // inactive card holds at 0.
        const double pulse = look.signal.active ? 1.0 - std::abs(double(phase) / kSignalPulsePeriodMs - 1.0) : 0.0;
        paintRoundedContent(painter, area, radius, [&look, pulse](QPainter& content, const QRectF& box) {
            switch (look.kind) {
            case VideoSurfaceLook::Kind::stateIcon:
                paintStateIcon(content, box, look.stateIcon, look.accent);
                break;
            case VideoSurfaceLook::Kind::placeholder:
                paintPlaceholder(content, box, look.placeholder);
                break;
            case VideoSurfaceLook::Kind::signalCard:
                paintSignalCard(content, box, look.signal, pulse);
                break;
            case VideoSurfaceLook::Kind::dark:
            // A picture look never reaches this point, because it took the other branch; it is
            // listed so the switch covers every kind.
            case VideoSurfaceLook::Kind::picture:
                content.fillRect(box, QColor::fromRgba(ProgramPalette::kSurface));
                break;
            }
        });
    }
    if (look.pill) {
        QPointF at = area.topLeft() + QPointF(kPillInset, kPillInset);
        double room = area.width() - 2 * kPillInset;
        // With a reserve, a pill whose full width does not fit beside the controls moves down when
        // a drop is set. Otherwise it stays on the row with less room, so it ends in an ellipsis.
        // For example, in a 300-wide area the room is 284; with a reserve of 100, a 200-wide pill
        // exceeds 184 and drops, while a 150-wide pill stays with room 184.
        if (look.pillRowReserve > 0) {
            if (look.pillRowDrop > 0 && statusPillWidth(*look.pill) > room - look.pillRowReserve)
                at.ry() += look.pillRowDrop;
            else
                room -= look.pillRowReserve;
        }
        paintStatusPill(painter, at, room, *look.pill);
    }
}

}  // namespace vlm::app
