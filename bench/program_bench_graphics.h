#pragma once

#include "views/program/program_snapshot.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

namespace vlm::bench {

// Every program graphic at once, as a busy show might run them: two lower thirds, the
// scoreboard, the countdown, the logo, two pictures decoded at `pictureSize`, the social
// overlay, the ticker, the standby card, two emoji bursts and grain.
inline void addEveryGraphic(app::ProgramSnapshot& snapshot, std::int64_t nowMs, QSize pictureSize)
{
    using namespace vlm::app;
    constexpr QRgb kPictureColours[] = {0xFFC0392B, 0xFF2980B9};
    ProgramFx& fx = snapshot.state.programFx;
    for (int index = 0; index < 2; ++index) {
        ProgramLowerThird caption;
        caption.id = std::to_string(index);
        caption.title = "Host name";
        caption.subtitle = "On air";
        caption.style = index == 0 ? LowerThirdStyle::bar : LowerThirdStyle::gradient;
        caption.offsetY = index == 0 ? 1 : 0.4;
        fx.lowerThirds.push_back(caption);
        ProgramImageOverlay picture;
        picture.id = std::to_string(index);
        picture.path = "/pictures/" + picture.id + ".png";
        picture.offsetX = picture.offsetY = -0.4 + 0.2 * index;
        fx.imageOverlays.push_back(picture);
        QImage decoded(pictureSize, QImage::Format_ARGB32_Premultiplied);
        decoded.fill(kPictureColours[index]);
        snapshot.pictures.insert(QString::fromStdString(picture.path), decoded);
    }
    fx.scoreboardEnabled = true;
    fx.scoreboardStyle = ScoreboardStyle::boxScore;
    fx.scoreboardTitle = "Game 1";
    fx.clockMode = ProgramClockMode::countdown;
    fx.countdownEndMs = nowMs + 600'000;
    fx.logoEnabled = true;
    fx.tiktokEnabled = true;
    fx.tiktokHandle = "studio";
    fx.tiktokCaption = "Live all night long";
    fx.tickerEnabled = true;
    fx.tickerText = "Breaking: the concert goes live tonight at eight, on every channel";
    fx.standbyEnabled = true;
    fx.standbyCountdownEndMs = nowMs + 300'000;
    fx.grainEnabled = true;
    snapshot.animation.tickerStartMs = nowMs - 3000;
    snapshot.animation.bursts = {{1, QStringLiteral("🎉"), nowMs - 1200}, {2, QStringLiteral("❤️"), nowMs - 500}};
}

}  // namespace vlm::bench
