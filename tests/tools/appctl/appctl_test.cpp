/*
 * Drives the appctl tool as a child process through AppctlProcess, writing one JSON request per
 * line and reading JSON lines back. The tests check that each startup view model reports its
 * state, that bad lines and failed operations each get an error reply without ending the run, that
 * a change sent just before input ends is still saved with owner-only permissions, and that an
 * async operation lets later lines be answered first.
 */
#include "support/appctl_process.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

// Gives the index of the first matching line, or -1, so tests can compare the order of replies.
int indexOf(const std::vector<Json>& lines, const std::function<bool(const Json&)>& predicate)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (predicate(lines[i]))
            return static_cast<int>(i);
    }
    return -1;
}

TEST(Appctl, EveryStartupViewModelHasItsWholeState)
{
    AppctlProcess appctl;
    ASSERT_TRUE(appctl.isStarted());
    const struct {
        const char* name;
        const char* field;
    } cases[] = {
        {"camera", "localNodeId"}, {"broadcast", "channels"}, {"audio", "playlist"},
        {"playlists", "playlists"}, {"settings", "autoReconnect"},
    };
    for (const auto& row : cases) {
        const Json state = appctl.state(row.name);
        ASSERT_TRUE(state.is_object()) << row.name;
        EXPECT_TRUE(state.contains(row.field)) << row.name << ": " << state.dump();
    }
    const Json camera = appctl.state("camera");
    // Pins the exact number of camera state fields; adding or removing a field means changing this
    // count.
    EXPECT_EQ(camera.size(), 42u) << camera.dump();
    EXPECT_EQ(camera["role"], "off");
    EXPECT_EQ(camera["pairingTimedOut"], false);
    EXPECT_EQ(camera["remoteNodes"], Json::object());
    EXPECT_EQ(camera["localCameras"][0]["name"], "Camera 1");
    EXPECT_TRUE(appctl.process().finish(10000)) << appctl.process().errorOutput().toStdString();
}

TEST(Appctl, BadLinesAndFailedOperationsAreReportedAndTheRunGoesOn)
{
    AppctlProcess appctl;
    ASSERT_TRUE(appctl.isStarted());
    // Six bad requests follow: a line that is not JSON, the state of an unknown view model, an
    // unknown operation, an enum value that does not exist, a missing argument and an unknown view
    // model.
    appctl.process().writeLine("not json");
    appctl.send({{"state", "nothing"}});
    appctl.send({{"vm", "camera"}, {"op", "fly"}});
    appctl.send({{"vm", "camera"}, {"op", "setRole"}, {"args", {{"role", "sideways"}}}});
    appctl.send({{"vm", "camera"}, {"op", "setRole"}, {"args", Json::object()}});
    appctl.send({{"vm", "nothing"}, {"op", "setRole"}});
    // The last bad request names view model nothing, so waiting for its reply lets the batch be
    // answered before the good call.
    ASSERT_GE(appctl.waitFor([](const Json& line) { return line.value("vm", "") == "nothing"; }, 5000), 0);
    const Json done = appctl.call("camera", "setRole", {{"role", "off"}});
    ASSERT_TRUE(done.is_object());
    EXPECT_TRUE(done.contains("result")) << done.dump();
    // setRole gives back nothing, so result is present but null, and the reply carries a numeric
    // t.
    EXPECT_TRUE(done["result"].is_null());
    EXPECT_TRUE(done["t"].is_number());

    const std::vector<Json> lines = appctl.output();
    const auto errorLines = std::count_if(lines.begin(), lines.end(), [](const Json& line) {
        return line.is_object() && line.contains("error") && !line.contains("vm");
    });
    // The two replies without vm belong to the non-JSON line and the state request; the four
    // operation errors carry vm and op and are matched by their text below.
    EXPECT_EQ(errorLines, 2);
    for (const char* text : {"no operation fly on camera", "argument role has no value named sideways",
                             "missing argument role", "no view model named nothing"}) {
        EXPECT_GE(indexOf(lines, [&](const Json& line) {
            return line.contains("vm") && line.contains("op") && line.value("error", "") == text;
        }), 0) << text;
    }
    EXPECT_TRUE(appctl.state("camera")["roleChosenThisLaunch"].get<bool>());
    EXPECT_TRUE(appctl.process().finish(10000));
}

TEST(Appctl, AChangeRightBeforeTheEndOfInputIsSaved)
{
    AppctlProcess appctl;
    ASSERT_TRUE(appctl.isStarted());
    // fps is given as {"$i64": 25}; the saved preferences hold it as the plain integer 25.
    appctl.send({{"vm", "camera"},
                 {"op", "addOrUpdateLocalCamera"},
                 {"args", {{"name", "Side"}, {"kind", "externalStream"}, {"streamUrl", "rtsp://10.0.0.7/a"},
                           {"fps", {{"$i64", 25}}}}}});
    // The run ends right after the change, so the change has to be saved before the tool exits.
    ASSERT_TRUE(appctl.process().finish(10000)) << appctl.process().errorOutput().toStdString();
    const std::vector<Json> lines = appctl.output();
    const int result = indexOf(lines, [](const Json& line) { return line.value("op", "") == "addOrUpdateLocalCamera"; });
    ASSERT_GE(result, 0);
    EXPECT_TRUE(lines[result].contains("result")) << lines[result].dump();
    EXPECT_GE(indexOf(lines, [](const Json& line) {
        return line.value("vm", "") == "camera" && line.contains("changed")
            && std::find(line["changed"].begin(), line["changed"].end(), "localCameras") != line["changed"].end();
    }), 0);

    QFile file(appctl.preferencesPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json saved = Json::parse(file.readAll().toStdString());
    const Json cameras = Json::parse(saved["local_camera.cameras"].get<std::string>());
    // Two cameras: the startup Camera 1 plus the one just added.
    ASSERT_EQ(cameras.size(), 2u) << cameras.dump();
    EXPECT_EQ(cameras[1]["name"], "Side");
    EXPECT_EQ(cameras[1]["fps"], 25);
    struct stat info {};
    ASSERT_EQ(::stat(appctl.preferencesPath().toLocal8Bit().constData(), &info), 0);
    // The preferences file may be read and written by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Appctl, AnAsyncOperationLetsTheNextLineRunBeforeItEnds)
{
    // A call to the host is answered on a later turn of the event loop. Under the test
    // runner's mark the bridges leave the host out and answer at once, so the driver runs
    // without it, whatever environment this program got.
    AppctlProcess appctl({QStringLiteral("env"), QStringLiteral("-u"), QStringLiteral("VELMORANT_UNDER_TEST_RUNNER")});
    ASSERT_TRUE(appctl.isStarted());
    appctl.send({{"vm", "audio"}, {"op", "stop"}, {"async", true}});
    appctl.send({{"state", "settings"}});
    appctl.send({{"vm", "audio"}, {"op", "stop"}});
    appctl.send({{"state", "playlists"}});
    ASSERT_TRUE(appctl.process().finish(10000));
    const std::vector<Json> lines = appctl.output();
    const auto firstStop = indexOf(lines, [](const Json& line) { return line.value("op", "") == "stop"; });
    const auto settings = indexOf(lines, [](const Json& line) { return line.value("vm", "") == "settings"; });
    const auto playlists = indexOf(lines, [](const Json& line) { return line.value("vm", "") == "playlists"; });
    ASSERT_GE(firstStop, 0);
    ASSERT_GE(settings, 0);
    ASSERT_GE(playlists, 0);
    // The settings reply comes before the first stop reply, so the async stop ended after the next
    // line had run.
    EXPECT_LT(settings, firstStop);
    int stops = 0;
    int lastStop = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].value("op", "") == "stop") {
            ++stops;
            lastStop = static_cast<int>(i);
        }
    }
    // Both stops are answered, the plain one before the playlists line that follows it.
    EXPECT_EQ(stops, 2);
    EXPECT_LT(lastStop, playlists);
}

}  // namespace
}  // namespace vlm::test
