/*
 * Test fixture holding a ProgramSnapshot of a Main with five local cameras, each a solid-colour
 * picture stored under a stream URL built from its colour. The constructor puts one colour on
 * program and the first three layout slots on green, blue and yellow; tests then edit snapshot or
 * fx() and call frame, which renders through ProgramRenderer::renderFrame. The free helpers read
 * colours from rendered images and compare them with a tolerance.
 */
#pragma once

#include "views/program/program_renderer.h"
#include "views/program/program_snapshot.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace vlm::app::test {

inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kGreen = 0xFF00FF00;
inline constexpr QRgb kBlue = 0xFF0000FF;
inline constexpr QRgb kYellow = 0xFFFFFF00;
inline constexpr QRgb kGrey = 0xFF808080;

// A Main with four MJPEG cameras of solid colours: the program on `programColour`, the
// layout cells on green, blue and yellow.
class ProgramScene {
public:
    // The alpha byte is masked off, so the key depends on the RGB value only; cameraOf and the
    // constructor use this same form, so each camera's streamUrl matches its key in
    // snapshot.sources.
    static std::string urlOf(QRgb colour) { return "http://127.0.0.1:9/" + std::to_string(colour & 0xFFFFFF) + ".mjpeg"; }

    static LocalCameraSource cameraOf(QRgb colour)
    {
        LocalCameraSource camera;
        // Ids are "cam-" plus the decimal RGB value; setProgram and the layout slots refer to
        // cameras by this id.
        camera.id = "cam-" + std::to_string(colour & 0xFFFFFF);
        camera.name = "Camera " + std::to_string(colour & 0xFFFFFF);
        camera.streamUrl = urlOf(colour);
        return camera;
    }

    static SourceFrame solidFrame(QRgb colour)
    {
        // Not the output's shape, so every picture is scaled and cropped on its way.
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(colour);
        return {SourceFrame::Status::picture, picture, {}};
    }

    explicit ProgramScene(QRgb programColour = kRed)
    {
        snapshot.isMain = true;
        auto& state = snapshot.state;
        state.role = LocalCameraRole::main;
        state.localNodeId = "main-node";
        // All five colours become cameras with a picture, including grey, which no slot uses.
        for (const QRgb colour : {kRed, kGreen, kBlue, kYellow, kGrey}) {
            state.localCameras.push_back(cameraOf(colour));
            snapshot.sources.insert(QString::fromStdString(urlOf(colour)), solidFrame(colour));
        }
        setProgram(programColour);
        const QRgb cells[] = {kGreen, kBlue, kYellow};
        for (std::size_t i = 0; i < 3; ++i)
            state.programLayoutSlots[i] = ProgramLayoutSlot{"main-node", cameraOf(cells[i]).id, ""};
    }

    void setProgram(QRgb colour)
    {
        snapshot.state.programNodeId = "main-node";
        snapshot.state.programCameraId = cameraOf(colour).id;
    }

    // Returns a reference into the snapshot, so edits go straight into what frame renders.
    ProgramFx& fx() { return snapshot.state.programFx; }

    // At the broadcast's landscape size unless told.
    QImage frame(std::int64_t timeMs = 1000, QSize size = QSize(1280, 720)) const
    {
        return ProgramRenderer::renderFrame(snapshot, size, timeMs);
    }

    ProgramSnapshot snapshot;
};

// The mean colour of the 5 x 5 pixels around (x, y).
inline QColor meanAround(const QImage& image, int x, int y)
{
    int red = 0, green = 0, blue = 0, count = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Coordinates are clamped, so near an edge the border pixels are counted again and
            // count is always 25; at (0, 0) pixel (0, 0) is counted 9 times.
            const int px = std::clamp(x + dx, 0, image.width() - 1);
            const int py = std::clamp(y + dy, 0, image.height() - 1);
            const QColor c = image.pixelColor(px, py);
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++count;
        }
    }
    // Integer division truncates each mean.
    return QColor(red / count, green / count, blue / count);
}

inline ::testing::AssertionResult isNear(const QColor& actual, const QColor& expected, int tolerance)
{
    // Each channel must be within the tolerance on its own; alpha is ignored.
    const bool near = std::abs(actual.red() - expected.red()) <= tolerance &&
                      std::abs(actual.green() - expected.green()) <= tolerance &&
                      std::abs(actual.blue() - expected.blue()) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.red() << "," << actual.green() << "," << actual.blue()
                                         << "), expected (" << expected.red() << "," << expected.green() << ","
                                         << expected.blue() << ") +-" << tolerance;
}

inline bool isDark(const QColor& c)
{
    // Each channel must be below 24 out of 255.
    return c.red() < 24 && c.green() < 24 && c.blue() < 24;
}

}  // namespace vlm::app::test
