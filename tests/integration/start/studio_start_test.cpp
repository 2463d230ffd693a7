#include "child_run.h"
#include "screen_sampling.h"
#include "studio_process.h"
#include "support/wait_until.h"
#include "support/xvfb_server.h"
#include "theme/app_theme.h"
#include "views/shell/shell_body.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace vlm::test {
namespace {

TEST(StudioStart, SplashThenRoleChoiceInEnglish)
{
    expectChildPasses(QStringLiteral("StudioStartChild.DISABLED_Timeline"), QStringLiteral("en"));
}

TEST(StudioStart, SplashThenRoleChoiceInThai)
{
    expectChildPasses(QStringLiteral("StudioStartChild.DISABLED_Timeline"), QStringLiteral("th"));
}

TEST(StudioStart, CardsFollowTheWindowWidth)
{
    expectChildPasses(QStringLiteral("StudioStartChild.DISABLED_CardsByWidth"), QStringLiteral("en"));
}

TEST(StudioStart, RecordSetsNoRoleAndTheChoiceComesBackAfterMain)
{
    expectChildPasses(QStringLiteral("StudioStartChild.DISABLED_RecordThenMain"), QStringLiteral("en"));
}

TEST(StudioStart, ADarkDesktopThemeDoesNotReachTheStudio)
{
    expectChildPasses(QStringLiteral("StudioStartChild.DISABLED_DarkDesktop"), QStringLiteral("en"));
}

// --- The scenarios, run only inside the child process. ---

QString savedRole(const QProcessEnvironment& environment)
{
    QFile file(environment.value(QStringLiteral("VELMORANT_CONFIG_DIR")) + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no preferences>");
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("local_camera.role")).toString();
}

bool saveRole(const QProcessEnvironment& environment, const QString& role)
{
    QFile file(environment.value(QStringLiteral("VELMORANT_CONFIG_DIR")) + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    saved.insert(QStringLiteral("local_camera.role"), role);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(saved).toJson()) > 0;
}

// The studio's UDP sockets on the LAN control port.
int lanSockets(qint64 processId)
{
    QProcess sockets;
    sockets.start(QStringLiteral("ss"), {QStringLiteral("-Hulnp"), QStringLiteral("sport = :47500")});
    sockets.waitForFinished(30000);
    const QString owner = QStringLiteral("pid=%1,").arg(processId);
    return static_cast<int>(QString::fromUtf8(sockets.readAllStandardOutput()).count(owner));
}

QString language()
{
    return qEnvironmentVariable("LANGUAGE");
}

// Where the white title and tag line sit, below the logo's stage.
QRect whiteTextBox(const QImage& picture)
{
    QRect box;
    for (int y = picture.height() / 2 + 80; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qRed(pixel) > 235 && qGreen(pixel) > 235 && qBlue(pixel) > 235)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// The time of the last grab taken before `at`.
qint64 lastGrabBefore(const std::vector<qint64>& grabTimes, qint64 at)
{
    qint64 before = 0;
    for (const qint64 time : grabTimes) {
        if (time < at)
            before = time;
    }
    return before;
}

// One start of the studio, grabbed from its launch until three seconds into the role choice.
struct Timeline {
    std::unique_ptr<StudioProcess> studio;
    bool started = false;
    std::vector<std::pair<qint64, StartPicture>> changes;
    std::vector<qint64> grabTimes;
    qint64 lastBeforeSplash = -1;
    qint64 splashFirst = -1;
    qint64 splashLast = -1;
    qint64 choiceFirst = -1;
    QImage atOneSecond;
    QImage choice;
};

Timeline grabTimeline()
{
    Timeline run;
    run.studio = std::make_unique<StudioProcess>(QProcessEnvironment::systemEnvironment());
    StudioProcess& studio = *run.studio;
    run.started = studio.start();
    if (!run.started)
        return run;
    QElapsedTimer clock;
    clock.start();
    auto& [studioProcess, started, changes, grabTimes, lastBeforeSplash, splashFirst, splashLast, choiceFirst, atOneSecond,
           choice] = run;
    while (clock.elapsed() < 30000) {
        const qint64 now = clock.elapsed();
        grabTimes.push_back(now);
        StartPicture kind = classify(studio.sparseGrab());
        // The lines of a sparse grab are taken one by one and may straddle a change of
        // picture; a whole grab is taken at once, and an unexpected one is kept as it was seen.
        QImage whole;
        if (kind == StartPicture::other) {
            whole = studio.grab();
            kind = classify(whole);
        }
        if (changes.empty() || changes.back().second != kind) {
            changes.emplace_back(now, kind);
            if (kind == StartPicture::other)
                saveScreenshot(whole, QStringLiteral("unexpected_%1_%2ms.png").arg(language()).arg(now));
        }
        if (kind == StartPicture::none && splashFirst < 0)
            lastBeforeSplash = now;
        if (kind == StartPicture::splash && splashFirst < 0)
            splashFirst = now;
        if (kind == StartPicture::splash && choiceFirst < 0)
            splashLast = now;
        if (splashFirst >= 0 && atOneSecond.isNull() && now - splashFirst >= 1000)
            atOneSecond = studio.grab();
        if (kind == StartPicture::roleChoice && choiceFirst < 0)
            choiceFirst = now;
        if (choiceFirst >= 0 && now - splashFirst >= 3000) {
            choice = studio.grab();
            break;
        }
    }
    return run;
}

TEST(StudioStartChild, DISABLED_Timeline)
{
    // On a loaded machine the grabs may come too far apart to time the splash; only then the
    // studio is started again, and every check applies to the last start.
    constexpr qint64 kWidestUncertaintyMs = 1200;
    Timeline run;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (run.studio) {
            EXPECT_TRUE(run.studio->quit()) << run.studio->errorOutput().toStdString();
        }
        run = grabTimeline();
        if (!run.started || run.splashFirst < 0 || run.choiceFirst < 0
            || (run.choiceFirst - run.lastBeforeSplash) - (run.splashLast - run.splashFirst) <= kWidestUncertaintyMs)
            break;
        std::cout << "attempt " << attempt << ": the grabs came too far apart to time the splash\n";
    }
    ASSERT_TRUE(run.started);
    StudioProcess& studio = *run.studio;
    const auto& [studioProcess, started, changes, grabTimes, lastBeforeSplash, splashFirst, splashLast, choiceFirst, atOneSecond,
                 choice] = run;
    for (const auto& [at, kind] : changes)
        std::cout << "  " << at << " ms: " << describe(kind) << "\n";
    ASSERT_GE(splashFirst, 0);
    ASSERT_GE(choiceFirst, 0);
    // Each change happened between two grabs, so the time from the splash's first frame to the
    // role choice lies between these bounds; under load the grabs come far apart.
    const qint64 atLeast = splashLast - splashFirst;
    const qint64 atMost = choiceFirst - lastBeforeSplash;
    std::cout << "splash first frame to role choice: between " << atLeast << " and " << atMost << " ms\n";
    EXPECT_LE(atLeast, 2400);
    EXPECT_GE(atMost, 2100);
    EXPECT_LE(atMost - atLeast, kWidestUncertaintyMs) << "the grabs came too far apart to measure";

    // Between the splash and the choice only the empty page, for at most two frames. The
    // grabs bound its time from below (first to last grab that saw it) and from above.
    qint64 emptyAtLeast = 0;
    qint64 emptyAtMost = 0;
    for (size_t index = 0; index < changes.size(); ++index) {
        const auto& [at, kind] = changes[index];
        if (at < splashFirst || at >= choiceFirst)
            continue;
        EXPECT_TRUE(kind == StartPicture::splash || kind == StartPicture::emptyPage) << describe(kind) << " at " << at;
        if (kind == StartPicture::emptyPage) {
            emptyAtLeast += lastGrabBefore(grabTimes, changes[index + 1].first) - at;
            emptyAtMost += changes[index + 1].first - lastGrabBefore(grabTimes, at);
        }
    }
    std::cout << "empty page shown for between " << emptyAtLeast << " and " << emptyAtMost << " ms\n";
    EXPECT_LE(emptyAtLeast, 34);

    ASSERT_FALSE(atOneSecond.isNull());
    EXPECT_TRUE(saveScreenshot(atOneSecond, QStringLiteral("splash_1s_%1.png").arg(language())));
    EXPECT_TRUE(closeTo(atOneSecond.pixel(3, 3), 0xFF6C5CE7, 12)) << std::hex << atOneSecond.pixel(3, 3);
    EXPECT_TRUE(closeTo(atOneSecond.pixel(1276, 716), 0xFF00CEC9, 12)) << std::hex << atOneSecond.pixel(1276, 716);
    const QRect text = whiteTextBox(atOneSecond);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), 640, 4);
    EXPECT_EQ(classify(choice), StartPicture::roleChoice);
    EXPECT_TRUE(saveScreenshot(choice, QStringLiteral("role_choice_3s_%1.png").arg(language())));
    EXPECT_TRUE(studio.quit()) << studio.errorOutput().toStdString();
}

TEST(StudioStartChild, DISABLED_CardsByWidth)
{
    StudioProcess studio(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(studio.start());
    ASSERT_TRUE(studio.waitFor(StartPicture::roleChoice, 20000));
    // Away from the cards, so that no hover tint lies on them.
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QStringLiteral("1910"), QStringLiteral("1070")}));
    struct Case {
        int width;
        bool sideBySide;
        int column;
    };
    for (const Case& row : {Case{667, false, 619}, Case{668, true, 620}, Case{1280, true, 760}}) {
        SCOPED_TRACE(row.width);
        ASSERT_TRUE(studio.resize(row.width, 720));
        pumpEvents(600);
        const QImage picture = studio.grab(row.width, 720);
        EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("role_choice_width_%1.png").arg(row.width)));
        const auto cards = sideBySideCards(picture);
        if (!row.sideBySide) {
            EXPECT_TRUE(cards.empty()) << cards.size() << " at " << cards[0].x() << "," << cards[0].y() << " "
                                       << cards[0].width() << "x" << cards[0].height();
            EXPECT_GE(widestWhiteRun(picture), 560);
            continue;
        }
        ASSERT_EQ(cards.size(), 2u);
        std::cout << row.width << ": cards " << cards[0].width() << "x" << cards[0].height() << " and "
                  << cards[1].width() << "x" << cards[1].height() << ", column "
                  << cards[1].right() - cards[0].left() + 3 << "\n";
        EXPECT_NEAR(cards[0].width(), cards[1].width(), 1);
        EXPECT_NEAR(cards[0].height(), cards[1].height(), 1);
        EXPECT_EQ(cards[0].top(), cards[1].top());
        // The white insides lie one border pixel within each card.
        EXPECT_NEAR(cards[1].right() - cards[0].left() + 3, row.column, 2);
    }
    EXPECT_TRUE(studio.quit());
}

TEST(StudioStartChild, DISABLED_RecordThenMain)
{
    const auto environment = QProcessEnvironment::systemEnvironment();
    StudioProcess studio(environment);
    ASSERT_TRUE(studio.start());
    QImage picture;
    ASSERT_TRUE(studio.waitFor(StartPicture::roleChoice, 20000, &picture));
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QStringLiteral("1910"), QStringLiteral("1070")}));
    pumpEvents(200);
    const auto cards = sideBySideCards(studio.grab());
    ASSERT_EQ(cards.size(), 2u);

    // No LAN socket before a role is chosen.
    EXPECT_EQ(lanSockets(studio.processId()), 0) << "before the choice";

    const QPoint record = cards[1].center() + QPoint(10, 10);
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QString::number(record.x()), QString::number(record.y()),
                                QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("1")}));
    EXPECT_TRUE(studio.waitFor(StartPicture::other, 20000, &picture));
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("recorder_page.png")));
    EXPECT_EQ(picture.pixel(1000, 5), 0xFFF8F9FEu);

    // One Back leads to the role choice: the two clicks opened one page.
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QStringLiteral("38"), QStringLiteral("38"),
                                QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(studio.waitFor(StartPicture::roleChoice, 20000, &picture));
    EXPECT_EQ(savedRole(environment), QStringLiteral("off"));

    const QPoint main = cards[0].center() + QPoint(10, 10);
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QString::number(main.x()), QString::number(main.y()),
                                QStringLiteral("click"), QStringLiteral("1")}));
    // The Main window opens on the live console's dark body with the menu handle at the left.
    EXPECT_TRUE(waitUntil([&]() {
        picture = studio.grab();
        return picture.pixel(20, 4) == app::ShellBody::kLiveBackground;
    }, 20000));
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("main_page.png")));
    EXPECT_TRUE(closeTo(picture.pixel(2, 340), app::AppTheme::kPrimary, 6)) << std::hex << picture.pixel(2, 340);
    EXPECT_TRUE(waitUntil([&]() { return lanSockets(studio.processId()) == 1; }, 30000)) << "after choosing Main";
    ASSERT_TRUE(studio.quit()) << studio.errorOutput().toStdString();
    EXPECT_EQ(savedRole(environment), QStringLiteral("main"));

    // The next run asks again, whatever was chosen last time.
    StudioProcess again(environment);
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor(StartPicture::splash, 20000));
    ASSERT_TRUE(again.waitFor(StartPicture::roleChoice, 10000, &picture));
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("role_choice_next_run.png")));
    ASSERT_TRUE(again.quit());

    // A saved Node role does not skip the choice either.
    ASSERT_TRUE(saveRole(environment, QStringLiteral("node")));
    StudioProcess asNode(environment);
    ASSERT_TRUE(asNode.start());
    ASSERT_TRUE(asNode.waitFor(StartPicture::splash, 20000));
    EXPECT_TRUE(asNode.waitFor(StartPicture::roleChoice, 10000));
    EXPECT_TRUE(asNode.quit());
}

TEST(StudioStartChild, DISABLED_DarkDesktop)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
    environment.insert(QStringLiteral("GTK_THEME"), QStringLiteral("Adwaita:dark"));
    // An unreadable settings file is set aside and the studio starts from defaults.
    const QString settings = environment.value(QStringLiteral("VELMORANT_CONFIG_DIR"));
    QDir().mkpath(settings);
    QFile garbage(settings + QStringLiteral("/preferences.json"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("{\"local_camera.role\": \"main\",");
    garbage.close();
    StudioProcess studio(environment);
    ASSERT_TRUE(studio.start());
    QImage picture;
    ASSERT_TRUE(studio.waitFor(StartPicture::roleChoice, 20000, &picture));
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QStringLiteral("1910"), QStringLiteral("1070")}));
    pumpEvents(300);
    picture = studio.grab();
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("dark_desktop_role_choice.png")));
    EXPECT_EQ(picture.pixel(4, 0), 0xFFFAFBFFu);
    EXPECT_TRUE(closeTo(picture.pixel(4, 719), 0xFFF1F3FB, 1)) << std::hex << picture.pixel(4, 719);
    EXPECT_EQ(QDir(settings).entryList({QStringLiteral("preferences.json.unreadable-*")}).size(), 1);

    const auto cards = sideBySideCards(picture);
    ASSERT_EQ(cards.size(), 2u);
    const QPoint record = cards[1].center() + QPoint(10, 10);
    ASSERT_TRUE(studio.xdotool({QStringLiteral("mousemove"), QString::number(record.x()), QString::number(record.y()),
                                QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(studio.waitFor(StartPicture::other, 20000, &picture));
    EXPECT_TRUE(saveScreenshot(picture, QStringLiteral("dark_desktop_recorder_page.png")));
    // The app bar and the page under it have the theme's page background.
    EXPECT_EQ(picture.pixel(1000, 5), 0xFFF8F9FEu);
    EXPECT_EQ(picture.pixel(1000, 400), 0xFFF8F9FEu);
    EXPECT_TRUE(studio.quit());
}

}  // namespace
}  // namespace vlm::test
