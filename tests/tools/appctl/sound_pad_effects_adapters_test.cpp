/*
 * Drives the sound pads and the effects through appctl by view model and operation name. After the
 * run it checks that the looping flag and the reset bass are in the saved preferences.
 */
#include "support/appctl_process.h"
#include "support/wait_until.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vlm::test {
namespace {

using Json = nlohmann::json;

TEST(AppctlSoundPadsAndEffects, PadsAndEffectsAreDrivenByName)
{
    AppctlProcess appctl;
    ASSERT_TRUE(appctl.isStarted());
    const Json presets = appctl.call("soundPad", "listAvailablePresets");
    ASSERT_TRUE(presets.is_object()) << presets.dump();
    ASSERT_EQ(presets["result"].size(), 6u) << presets.dump();
    EXPECT_EQ(presets["result"][0]["name"], "Effect Applause");

    // The home presets arrive on pads 1 to 6 once the load has ended.
    Json pads;
    // The home presets load asynchronously, so the state is polled for up to 20 s until pad index
    // 5 shows its label.
    ASSERT_TRUE(waitUntil([&]() {
        pads = appctl.state("soundPad");
        return pads.is_object() && pads["pads"][5]["label"] == "Shotgun";
    }, 20000)) << pads.dump();
    EXPECT_EQ(pads["pads"][0]["label"], "Fanfare");
    // Pad index 6 gets no preset and so has no file.
    EXPECT_EQ(pads["pads"][6]["filePath"], nullptr);
    EXPECT_EQ(appctl.call("soundPad", "setLooping", {{"index", 1}, {"looping", true}})["result"], nullptr);
    EXPECT_EQ(appctl.state("soundPad")["pads"][1]["isLooping"], true);
    // Assigning a file that does not exist gives false.
    EXPECT_EQ(appctl.call("soundPad", "assignFile", {{"index", 8}, {"path", "/no/such/file.wav"}, {"label", "x"}})["result"],
              false);

    EXPECT_EQ(appctl.call("effects", "setBass", {{"value", 0.5}})["result"], nullptr);
    EXPECT_EQ(appctl.state("effects")["bass"], 0.5);
    EXPECT_EQ(appctl.call("effects", "resetAll")["result"], nullptr);
    EXPECT_EQ(appctl.state("effects")["bass"], 0.0);
    EXPECT_TRUE(appctl.process().finish(10000)) << appctl.process().errorOutput().toStdString();

    QFile preferences(appctl.preferencesPath());
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const Json saved = Json::parse(preferences.readAll().toStdString());
    // Both settings are stored as JSON text inside the preferences' JSON, hence the second parse.
    EXPECT_EQ(Json::parse(saved["effects_state_json"].get<std::string>())["bass"], 0.0);
    EXPECT_EQ(Json::parse(saved["sound_pads_json"].get<std::string>())[1]["isLooping"], true);
}

}  // namespace
}  // namespace vlm::test
