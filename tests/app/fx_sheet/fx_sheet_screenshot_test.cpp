/*
 * Renders every Effects tab and editor dialog to PNG files under the build's screenshots/fx
 * folder, in English and in Thai. The enabled test runs the disabled child test once per language
 * in a separate run, then checks that the child passed and that each name in kShots left a file.
 * The child picks its locale from LANGUAGE and builds a program state with lower thirds, a
 * scoreboard, a clock, a filter and an image overlay. It then walks through the tabs and dialogs,
 * grabbing the window after each step.
 */
#include "fx_sheet_fixture.h"

#include "support/child_test_run.h"
#include "views/screens/live/fx/editors/countdown_dialog.h"
#include "views/screens/live/fx/editors/fx_text_dialog.h"
#include "views/screens/live/fx/editors/lower_third_dialog.h"
#include "views/screens/live/fx/editors/scoreboard_dialog.h"
#include "views/screens/live/fx/editors/tiktok_dialog.h"
#include "views/screens/live/fx/fx_labels.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace vlm::app::testing {
namespace {

const QString kScreenshots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/fx");

// The parent expects one file per name here, so each name needs a matching shoot or shootDialog
// call in Render.
const char* const kShots[] = {"on",           "branding",    "graphics",     "look",        "output_live",
                              "ticker",       "slate",       "tiktok",       "countdown",   "lower_third",
                              "scoreboard"};

class FxSheetScreenshotChild : public FxSheetFixture {
protected:
    void shoot(const char* name)
    {
        // Events are pumped before the grab so the rebuilt sheet or dialog has drawn.
        vlm::test::pumpEvents(250);
        // For example, "ticker" under Thai becomes ticker_th.png. This format must match the path
        // the parent checks.
        const QString path = kScreenshots + QStringLiteral("/%1_%2.png").arg(QString::fromLatin1(name), _language);
        ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
    }

    template <class Dialog>
    void shootDialog(const char* name, const std::function<void()>& open)
    {
        open();
        auto* dialog = openDialog<Dialog>();
        ASSERT_NE(dialog, nullptr) << name;
        shoot(name);
        // reject closes the dialog without an answer, so the state built in Render stays the same
        // for the later shots.
        dialog->reject();
        settle();
    }

    // "th" selects the Thai locale in Render, and any other value selects English.
    QString _language = qEnvironmentVariable("LANGUAGE");
};

// Run in a child on its own X server, so fonts, menus and dialogs draw as on a desktop.
TEST_F(FxSheetScreenshotChild, DISABLED_Render)
{
    AppLocalizations::overrideActiveLocale(QLocale(_language == QStringLiteral("th") ? QLocale::Thai : QLocale::English));
    ASSERT_TRUE(QDir().mkpath(kScreenshots));
    // A small solid picture saved in the temporary directory gives the image overlay a real file
    // to show.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(0x2F, 0x80, 0xED));
    const QString picturePath = root.filePath(QStringLiteral("overlay.png"));
    ASSERT_TRUE(picture.save(picturePath));
    ProgramLowerThird host;
    host.id = "host";
    host.title = "Host name";
    host.subtitle = "On air";
    ProgramLowerThird hidden;
    hidden.id = "hidden";
    // A hidden entry sits beside a shown one, so the shots show both states.
    hidden.shown = false;
    ProgramImageOverlay overlay;
    overlay.id = "overlay";
    overlay.path = picturePath.toStdString();
    camera().setProgramLayoutMode(CameraPresetLayoutMode::pictureInPicture);
    setFx(ProgramFx{}.copyWith({.lowerThirds = std::vector<ProgramLowerThird>{host, hidden},
                                .logoEnabled = true,
                                .scoreboardEnabled = true,
                                .teamAName = "Lions",
                                .teamBName = "Tigers",
                                .teamAScore = 2,
                                .teamBScore = 1,
                                .clockMode = ProgramClockMode::clock,
                                .filter = ProgramFilter::sepia,
                                .vignetteEnabled = true,
                                .imageOverlays = std::vector<ProgramImageOverlay>{overlay}}));
    openSheet();
    showTab(FxTab::on);
    shoot("on");
    showTab(FxTab::branding);
    shoot("branding");
    showTab(FxTab::graphics);
    shoot("graphics");
    showTab(FxTab::look);
    shoot("look");
    // Only the Output shot is taken live. The channel goes off again before the dialogs.
    setChannelActive(true);
    settle();
    showTab(FxTab::output);
    shoot("output_live");
    setChannelActive(false);
    settle();

    showTab(FxTab::branding);
    // Rows are found by their shown title, so fxText gives the label in the active language.
    shootDialog<FxTextDialog>("ticker", [&]() { tapRow(fxText("News ticker", "แถบข่าววิ่ง")); });
    showTab(FxTab::graphics);
    shootDialog<FxTextDialog>("slate", [&]() {
        choose(trailing<FxChip>(fxText("Slate card", "สเลทคั่นรายการ")), fxSlateLabel(ProgramSlate::custom));
    });
    shootDialog<CountdownDialog>("countdown", [&]() {
        choose(trailing<FxChip>(fxText("Clock & countdown", "นาฬิกา/นับถอยหลัง")), fxText("Countdown…", "นับถอยหลัง…"));
    });
    shootDialog<ScoreboardDialog>("scoreboard", [&]() { tapRow(fxText("Scoreboard", "สกอร์บอร์ด")); });
    showTab(FxTab::output);
    shootDialog<TikTokDialog>("tiktok", [&]() { tapRow(fxText("TikTok layout", "เลย์เอาต์ TikTok")); });
    showTab(FxTab::branding);
    // The Add square opens the dialog inside open(). shootDialog's own lookup then finds the same
    // visible dialog, already quick-filled.
    shootDialog<LowerThirdDialog>("lower_third", [&]() {
        square(fxText("Add", "เพิ่ม"))->click();
        auto* dialog = openDialog<LowerThirdDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->quickFill(3);
    });
}

TEST(FxSheetScreenshots, EveryTabAndDialogInEnglishAndThai)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("th")}) {
        QTemporaryDir home;
        QString output;
        // The child filter names the disabled test, which only runs when selected this way. Each
        // language gets its own empty home directory.
        const int code = vlm::test::runChildTest({.filter = QStringLiteral("FxSheetScreenshotChild.DISABLED_Render"),
                                                  .home = home.path(),
                                                  .language = language},
                                                 &output);
        EXPECT_EQ(code, 0) << output.toStdString();
        // A zero exit code alone is not enough: the output must also show that exactly one test
        // passed, so a filter that matched nothing fails here.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        for (const char* shot : kShots) {
            const QString path = kScreenshots + QStringLiteral("/%1_%2.png").arg(QString::fromLatin1(shot), language);
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
    }
}

}  // namespace
}  // namespace vlm::app::testing
