/*
 * Tests QrCodeView by checking the pixels it renders and by reading its output with the zbarimg
 * tool. renderedWithQuietZone draws the view at a device pixel ratio and adds a white border.
 * decodedByZbar saves that image as a temporary PNG and returns what the reader printed. The other
 * tests check the symbol version through moduleCount, that modules fall on whole device pixels
 * with no grey, and that empty or oversized text leaves a plain white box.
 */
#include "views/widgets/qr_code_view.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vlm::app {
namespace {

// The view drawn into an image of the given device pixel ratio, inside a white frame of four
// modules' width as the screens put it.
QImage renderedWithQuietZone(QrCodeView& view, qreal ratio)
{
    // side is in logical pixels. The image is side * ratio device pixels and carries the ratio, so
    // render draws at full resolution.
    const int side = view.width();
    QImage box(QSize(side, side) * ratio, QImage::Format_RGB32);
    box.setDevicePixelRatio(ratio);
    box.fill(Qt::white);
    view.render(&box);
    // 32 logical pixels, scaled by the ratio so the border keeps the same logical width at both
    // ratios.
    const int margin = static_cast<int>(32 * ratio);
    QImage framed(box.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, box);
    return framed;
}

QString decodedByZbar(const QImage& image)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // Without the reader the test fails with a hint instead of passing. The empty result then also
    // fails the caller's comparison.
    if (zbar.isEmpty()) {
        ADD_FAILURE() << "zbarimg is missing: scripts/setup installs it (zbar-tools)";
        return {};
    }
    // The folder and its PNG are removed when folder leaves scope, which is after the reader has
    // finished.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qr.png"));
    EXPECT_TRUE(image.save(path));
    QProcess process;
    // --raw prints only the decoded data, without the symbol type prefix. -q drops the summary, so
    // standard output holds just the text.
    process.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    EXPECT_TRUE(process.waitForFinished(30000));
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The reader ends its output with a newline that is not part of the code.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

TEST(QrCodeViewTest, AReaderDecodesExactlyTheTextAtEitherPixelRatio)
{
    const QString texts[] = {
        QStringLiteral("velmorant://pair?h=10.77.0.2&p=47500&c=482913&n=0f3c9a7e-1b2d-4c5e-8f90-a1b2c3d4e5f6&name=Cam%20A"),
        QStringLiteral("velmorant://join?h=192.168.1.20&p=47500&i=main-7f3a&name=Studio&t=9f86d081884c7d659a2feaa0c55ad015"),
        QStringLiteral("ABCD-EFGH-2345"),
    };
    // Two view sizes times two pixel ratios times three texts gives twelve decodings.
    for (const int side : {132, 168}) {
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("%1 px at %2: %3").arg(side).arg(ratio).arg(text).toStdString());
                QrCodeView view(side);
                view.setText(text);
                EXPECT_EQ(decodedByZbar(renderedWithQuietZone(view, ratio)), text);
            }
        }
    }
}

// Byte-mode capacities at correction level L of versions 1 to 6.
TEST(QrCodeViewTest, TakesTheSmallestVersionThatHoldsTheTextAtLevelL)
{
    const struct {
        int length;
        int version;
    } cases[] = {{1, 1}, {17, 1}, {18, 2}, {32, 2}, {78, 4}, {79, 5}, {106, 5}, {107, 6}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.length);
        QrCodeView view(132);
        view.setText(QString(entry.length, QLatin1Char('x')));
        EXPECT_EQ(view.moduleCount(), 17 + 4 * entry.version);
    }
}

TEST(QrCodeViewTest, ModulesAreWholeDevicePixelsCentredInTheBox)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QrCodeView view(132);
        view.setText(QStringLiteral("velmorant://pair?h=10.0.0.2&c=123456"));
        const int count = view.moduleCount();
        ASSERT_GT(count, 0);
        QImage box(QSize(132, 132) * ratio, QImage::Format_RGB32);
        box.setDevicePixelRatio(ratio);
        // The red fill comes first, so any pixel the view leaves unpainted stays red and fails the
        // black-or-white check below.
        box.fill(Qt::red);
        view.render(&box);
        // Modules take a whole number of device pixels and the leftover is split evenly. For 29
        // modules at ratio 1, 132 / 29 gives 4 px per module and an offset of (132 - 116) / 2 = 8.
        const int modulePixels = box.width() / count;
        const int offset = (box.width() - modulePixels * count) / 2;
        // The top-left finder pattern: a 7-module black ring whose corner starts on the offset.
        EXPECT_EQ(box.pixel(offset, offset), qRgb(0, 0, 0));
        // The pixel just before the code must be white, so the view paints its own light
        // background around the modules.
        EXPECT_EQ(box.pixel(offset - 1, offset), qRgb(255, 255, 255));
        EXPECT_EQ(box.pixel(offset + 7 * modulePixels - 1, offset), qRgb(0, 0, 0));
        EXPECT_EQ(box.pixel(offset + 7 * modulePixels, offset), qRgb(255, 255, 255));
        // The finder's second ring of modules is white, while the last pixel of its first module
        // is still black.
        EXPECT_EQ(box.pixel(offset + modulePixels, offset + modulePixels), qRgb(255, 255, 255));
        EXPECT_EQ(box.pixel(offset + modulePixels - 1, offset + modulePixels - 1), qRgb(0, 0, 0));
        // Nothing but black and white anywhere: no smoothing.
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                // The alpha byte is masked off so that only the colour is compared.
                const QRgb pixel = box.pixel(x, y) & 0xFFFFFF;
                ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << x << "," << y;
            }
        }
    }
}

TEST(QrCodeViewTest, AnEmptyOrOversizedTextShowsAWhiteBoxAndTheNameIsForReaders)
{
    QrCodeView view(132);
    EXPECT_EQ(view.accessibleName(), QStringLiteral("qr code"));
    // 3000 bytes is more than a QR code holds in byte mode at level L (2953), so both the empty
    // and the long text give no modules.
    for (const QString& text : {QString(), QString(3000, QLatin1Char('x'))}) {
        view.setText(text);
        EXPECT_EQ(view.moduleCount(), 0);
        QImage box(132, 132, QImage::Format_RGB32);
        box.fill(Qt::red);
        view.render(&box);
        // (66, 66) is the centre of the 132-pixel box.
        EXPECT_EQ(box.pixel(66, 66), qRgb(255, 255, 255));
    }
}

}  // namespace
}  // namespace vlm::app
