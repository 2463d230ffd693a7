/*
 * Tests ProgramPictureWatch by feeding a fresh watch, case by case, a list of observe calls
 * (source, the name "Desk", picture id, time) and bare check calls, and recording each callback as
 * "silent Desk" or "back Desk". The cases pin the rules: silence is told once after 3000 ms with
 * no new picture, a repeated id or 0 is no new picture, a return is told only for the same source,
 * and an empty source turns the watch off. A second test reads deadlineMs directly.
 */
#include "views/program/program_picture_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlm::app::test {
namespace {

// One moment of the program: the source it shows and its newest picture, or only time passing.
struct Step {
    // Milliseconds passed to observe or check.
    std::int64_t atMs;
    // When true only check is called, so source and picture are ignored.
    bool isCheckOnly = false;
    QString source = QStringLiteral("cam-a");
    // Picture id: the same id as before counts as no new picture, and 0 as none at all.
    qint64 picture = 0;
};

Step shows(std::int64_t atMs, qint64 picture, const QString& source = QStringLiteral("cam-a"))
{
    return {atMs, false, source, picture};
}

Step checkAt(std::int64_t atMs)
{
    return {atMs, true, {}, 0};
}

TEST(ProgramPictureWatchTest, TellsOncePerSilenceAndOnceWhenPicturesReturn)
{
    // Traces: in "back, then silent again" the last new picture is at 5500, so 8499 stays quiet
    // and 8500 tells; in the cam-b case the new source's first real picture at 4100 sets the
    // deadline to 7100, and no "back" is told because the source changed.
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> told;
    } cases[] = {
        {"pictures keep coming", {shows(0, 1), shows(2000, 2), shows(4000, 3), checkAt(5999)}, {}},
        {"silent from 3 s on, told once",
         {shows(0, 1), checkAt(2999), checkAt(3000), checkAt(9000), shows(12000, 1)},
         {"silent Desk"}},
        {"the same picture again is no picture", {shows(0, 1), shows(2000, 1), checkAt(3000)}, {"silent Desk"}},
        {"back, then silent again",
         {shows(0, 1), checkAt(3000), shows(5000, 2), shows(5500, 3), checkAt(8499), checkAt(8500)},
         {"silent Desk", "back Desk", "silent Desk"}},
        {"a rebuild after the deadline tells without a check", {shows(0, 1), shows(3500, 1)}, {"silent Desk"}},
        {"a camera that never sends a picture", {shows(0, 0), checkAt(3000)}, {"silent Desk"}},
        {"another camera on program while silent: no return told, its own count",
         {shows(0, 1), checkAt(3000), shows(4000, 0, "cam-b"), shows(4100, 7, "cam-b"), checkAt(7099), checkAt(7100)},
         {"silent Desk", "silent Desk"}},
        {"no camera on program", {shows(0, 0, QString()), checkAt(60000)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> told;
        // A new watch per case, so no silence carries over from the previous case.
        ProgramPictureWatch watch([&told](const std::string& name, bool arePicturesBack) {
            told.push_back((arePicturesBack ? "back " : "silent ") + name);
        });
        for (const Step& step : c.steps) {
            if (step.isCheckOnly)
                watch.check(step.atMs);
            else
                watch.observe(step.source, "Desk", step.picture, step.atMs);
        }
        // Compared in order, so a "back" told before its "silent" fails.
        EXPECT_EQ(told, c.told);
    }
}

TEST(ProgramPictureWatchTest, TheDeadlineIsThreeSecondsAfterTheLastPictureAndNoneOnceTold)
{
    // The deadline is -1 while nothing is watched, and last new picture + 3000 otherwise: 1000
    // gives 4000, 2500 gives 5500.
    ProgramPictureWatch watch([](const std::string&, bool) {});
    EXPECT_EQ(watch.deadlineMs(), -1);
    watch.observe("cam-a", "Desk", 1, 1000);
    EXPECT_EQ(watch.deadlineMs(), 4000);
    watch.observe("cam-a", "Desk", 2, 2500);
    EXPECT_EQ(watch.deadlineMs(), 5500);
    // Checking at the deadline tells the silence, after which no deadline remains until a new
    // picture arrives.
    watch.check(5500);
    EXPECT_EQ(watch.deadlineMs(), -1);
    watch.observe("cam-a", "Desk", 3, 6000);
    EXPECT_EQ(watch.deadlineMs(), 9000);
    // An empty source clears the deadline even though a picture was pending.
    watch.observe(QString(), "", 0, 6100);
    EXPECT_EQ(watch.deadlineMs(), -1);
}

}  // namespace
}  // namespace vlm::app::test
