/*
 * Tests ScreenCapturer against a virtual X server. The scaling test runs in two processes: the
 * parent starts Xvfb and relaunches this binary, filtered to the same test, with an environment
 * variable naming a temporary folder. The child, seeing that variable, covers the screen with a
 * four-colour pattern, captures it at 1280 x 720 and 720 x 1280 into raw RGBA files, and exits.
 * The parent then checks the black bars and quadrant colours in those files. A second test checks
 * that sizes with a zero or negative side are refused.
 */
#include "capture/screen_capturer.h"
#include "support/wait_until.h"
#include "support/xvfb_server.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace vlm {
namespace {

// Passed to the Xvfb server; every expected bar and quadrant below is worked out from this 1280 x
// 1024 screen.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
// Set only for the child process, to the folder its captures are written to.
constexpr const char* childOutputVariable = "VELMORANT_CAPTURE_TEST_OUTPUT";

using Pixel = std::array<std::uint8_t, 4>;
// Bytes are in red, green, blue, alpha order, as Picture::at reads them from the capture buffer.
constexpr Pixel red = {255, 0, 0, 255};
constexpr Pixel blue = {0, 0, 255, 255};
constexpr Pixel green = {0, 255, 0, 255};
constexpr Pixel white = {255, 255, 255, 255};
constexpr Pixel opaqueBlack = {0, 0, 0, 255};

// Covers the whole screen with four quadrants: red, blue above; green, white below.
class QuadrantWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int halfWidth = width() / 2;
        const int halfHeight = height() / 2;
        painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
        // The right and bottom quadrants take the remainder, so an odd size leaves no column or
        // row unpainted.
        painter.fillRect(halfWidth, 0, width() - halfWidth, halfHeight, Qt::blue);
        painter.fillRect(0, halfHeight, halfWidth, height() - halfHeight, Qt::green);
        painter.fillRect(halfWidth, halfHeight, width() - halfWidth, height() - halfHeight, Qt::white);
    }
};

struct Picture {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    Pixel at(int x, int y) const
    {
        const qsizetype offset = (static_cast<qsizetype>(y) * width + x) * 4;
        return {static_cast<std::uint8_t>(bytes[offset]), static_cast<std::uint8_t>(bytes[offset + 1]),
                static_cast<std::uint8_t>(bytes[offset + 2]), static_cast<std::uint8_t>(bytes[offset + 3])};
    }
};

bool isNear(const Pixel& actual, const Pixel& expected)
{
    for (std::size_t channel = 0; channel < 4; ++channel)
        if (std::abs(int(actual[channel]) - int(expected[channel])) > 8)
            return false;
    return true;
}

::testing::AssertionResult columnIs(const Picture& picture, int x, const Pixel& expected)
{
    for (int y = 0; y < picture.height; ++y)
        if (!isNear(picture.at(x, y), expected))
            return ::testing::AssertionFailure() << "column " << x << " differs at row " << y;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowIs(const Picture& picture, int y, const Pixel& expected)
{
    for (int x = 0; x < picture.width; ++x)
        if (!isNear(picture.at(x, y), expected))
            return ::testing::AssertionFailure() << "row " << y << " differs at column " << x;
    return ::testing::AssertionSuccess();
}

void writeCapture(ScreenCapturer& capturer, int width, int height, const QString& path)
{
    std::vector<std::uint8_t> buffer;
    // A fatal assertion here returns only from this helper, but the failure still counts against
    // the test.
    ASSERT_TRUE(capturer.capture(width, height, buffer));
    ASSERT_EQ(buffer.size(), static_cast<std::size_t>(width) * height * 4);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(buffer.data()), static_cast<qint64>(buffer.size()));
}

// Runs inside the X server: puts the pattern on the screen and captures it at two sizes.
void captureOnX11(const QString& folder)
{
    QuadrantWindow window;
    // Frameless and outside any window manager, so the window sits exactly on the screen geometry.
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    // Capturing before the window is exposed and painted would catch the bare screen.
    ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }, 5000));
    test::pumpEvents(300);

    ScreenCapturer capturer;
    writeCapture(capturer, 1280, 720, folder + "/landscape.rgba");
    // The surface is made once per size: the repeated 1280 x 720 capture reuses it, and 720 x 1280
    // makes a second.
    EXPECT_EQ(capturer.surfacesMade(), 1U);
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(capturer.capture(1280, 720, again));
    EXPECT_EQ(capturer.surfacesMade(), 1U) << "the surface was made again for the same size";
    writeCapture(capturer, 720, 1280, folder + "/portrait.rgba");
    EXPECT_EQ(capturer.surfacesMade(), 2U);
    EXPECT_EQ(capturer.surfaceWidth(), 720);
    EXPECT_EQ(capturer.surfaceHeight(), 1280);
}

Picture readPicture(const QString& path, int width, int height)
{
    QFile file(path);
    Picture picture{width, height, {}};
    // When the file cannot be opened the bytes stay empty, and the size assertion in the test
    // catches it.
    if (file.open(QIODevice::ReadOnly))
        picture.bytes = file.readAll();
    return picture;
}

TEST(ScreenCapturer, DrawsTheDisplayScaledToFitWithBlackBarsUnderX11)
{
    if (!qEnvironmentVariableIsEmpty(childOutputVariable)) {
        captureOnX11(qEnvironmentVariable(childOutputVariable));
        return;
    }

    test::XvfbServer server(screenWidth, screenHeight);
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // The test program itself runs without a display; a copy of it on X11 does the capture.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", server.display());
    environment.insert(childOutputVariable, folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter keeps the child to this one test, which then takes the capture branch at the top.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScreenCapturer.DrawsTheDisplayScaledToFitWithBlackBarsUnderX11"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << "the capture on X11 failed (its output is above)";

    // 1280 x 1024 into 1280 x 720: drawn 900 x 720 at x = 190.
    const Picture landscape = readPicture(folder.filePath("landscape.rgba"), 1280, 720);
    // Drawn columns are 190 to 1089 (190 + 900 - 1); everything left or right of them must be
    // black in every row.
    ASSERT_EQ(landscape.bytes.size(), 1280 * 720 * 4);
    for (const int x : {0, 100, 189, 1090, 1200, 1279})
        EXPECT_TRUE(columnIs(landscape, x, opaqueBlack));
    // The first and last drawn columns must not be black at the top or bottom, so the area is not
    // narrower than 900.
    for (const int x : {190, 1089}) {
        EXPECT_FALSE(isNear(landscape.at(x, 10), opaqueBlack)) << x;
        EXPECT_FALSE(isNear(landscape.at(x, 710), opaqueBlack)) << x;
    }
    // Half of 900 is 450 and half of 720 is 360, so red spans x 190 to 639 and blue spans 640 to
    // 1089. That makes 415 and 865 the quadrant centres at the quarter heights 180 and 540.
    EXPECT_TRUE(isNear(landscape.at(190, 0), red));
    EXPECT_TRUE(isNear(landscape.at(415, 180), red));
    EXPECT_TRUE(isNear(landscape.at(865, 180), blue));
    EXPECT_TRUE(isNear(landscape.at(1089, 0), blue));
    EXPECT_TRUE(isNear(landscape.at(415, 540), green));
    EXPECT_TRUE(isNear(landscape.at(190, 719), green));
    EXPECT_TRUE(isNear(landscape.at(865, 540), white));
    EXPECT_TRUE(isNear(landscape.at(1089, 719), white));

    // 1280 x 1024 into 720 x 1280: drawn 720 x 576 at y = 352, bars above and below.
    const Picture portrait = readPicture(folder.filePath("portrait.rgba"), 720, 1280);
    // Drawn rows are 352 to 927 (352 + 576 - 1); green starts at row 352 + 288 = 640, so row 784
    // is midway down the lower half.
    ASSERT_EQ(portrait.bytes.size(), 720 * 1280 * 4);
    for (const int y : {0, 351, 928, 1279})
        EXPECT_TRUE(rowIs(portrait, y, opaqueBlack));
    EXPECT_TRUE(isNear(portrait.at(0, 352), red));
    EXPECT_TRUE(isNear(portrait.at(719, 352), blue));
    EXPECT_TRUE(isNear(portrait.at(180, 784), green));
    EXPECT_TRUE(isNear(portrait.at(719, 927), white));
}

TEST(ScreenCapturer, RefusesEmptySizesAndLeavesTheBufferAlone)
{
    ScreenCapturer capturer;
    const std::pair<int, int> sizes[] = {{0, 720}, {1280, 0}, {-1280, 720}, {1280, -720}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        std::vector<std::uint8_t> buffer = {1, 2, 3};
        EXPECT_FALSE(capturer.capture(width, height, buffer));
        // Refusal must leave the caller's contents as they were, neither resized nor cleared.
        EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

}  // namespace
}  // namespace vlm
