/*
 * Tests what the pad model does after loading: the retrigger guard timed by the fixture clock,
 * taps while a trigger is unanswered, failed triggers and missing files, a trigger made before the
 * load ends, host playing-state reports, Stop all, volume and looping changes, a file the host
 * refuses, and the preset list built from asset keys. loadPadThree saves two pads with real files,
 * loads the model and clears the recorded calls, so each test counts only its own calls.
 */
#include "app/sound_pads/sound_pad_fixture.h"

#include "models/sound_preset.h"

namespace vlm::app::testing {
namespace {

class SoundPadOperationsTest : public SoundPadFixture {
protected:
    // Pad 3 holds a file that exists; nothing else is loaded.
    void loadPadThree()
    {
        // Pad 1 (index 0) and pad 3 (index 2) point at files that exist; the other fourteen pads
        // are empty.
        preferences.setString(SoundPadViewModel::kPadsKey,
                              QStringLiteral(R"([{"index":0,"label":"Intro","filePath":"%1"},)"
                                             R"({"index":2,"label":"Horn","filePath":"%2"}])")
                                  .arg(soundFile(QStringLiteral("intro.wav")), soundFile(QStringLiteral("horn.wav"))));
        makeLoaded();
        // Drops the calls made during the load.
        bridge.calls.clear();
    }
};

// Two taps with this gap between them reach the host this many times.
TEST_F(SoundPadOperationsTest, TheRetriggerGuardLetsATapThroughFrom120Ms)
{
    loadPadThree();
    const struct {
        qint64 gapMicros;
        std::size_t triggers;
    } rows[] = {{0, 1}, {100'000, 1}, {119'999, 1}, {120'000, 2}, {130'000, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gapMicros);
        bridge.calls.clear();
        // Each row starts a second after the last, so the previous row's taps cannot fall within
        // the guard.
        clockMicros += 1'000'000;
        test::finish(viewModel->trigger(2));
        clockMicros += row.gapMicros;
        test::finish(viewModel->trigger(2));
        EXPECT_EQ(bridge.callsOf("padTrigger").size(), row.triggers);
    }
}

TEST_F(SoundPadOperationsTest, ATapWhileThePadsTriggerIsUnansweredIsIgnoredButOtherPadsGo)
{
    loadPadThree();
    // Holding the answers keeps the first trigger unanswered.
    bridge.setHoldingAnswers(true);
    auto first = viewModel->trigger(2);
    clockMicros += 500'000;
    auto second = viewModel->trigger(2);
    auto other = viewModel->trigger(0);
    // There are two calls, one for pad 3 and one for pad 1; the second tap on pad 3 sent nothing,
    // although its 500 ms gap is past the guard.
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 2u);
    // The ignored tap's task is already finished.
    EXPECT_TRUE(second.isReady());
    bridge.releaseAll();
    test::finish(first);
    test::finish(other);
    // Both pads are sounding once their answers arrive.
    EXPECT_EQ(viewModel->state().playingIndices, (std::set<int>{0, 2}));
    // Answered: the next tap goes through again.
    clockMicros += 500'000;
    bridge.setHoldingAnswers(false);
    test::finish(viewModel->trigger(2));
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 3u);
}

TEST_F(SoundPadOperationsTest, AFailedTriggerLeavesThePlayingSetAndKeepsItsTime)
{
    loadPadThree();
    bridge.failNext("padTrigger");
    // The failed call does not add the pad to the playing set.
    test::finish(viewModel->trigger(2));
    EXPECT_TRUE(viewModel->state().playingIndices.empty());
    // 50 ms later is inside the guard, so the failed trigger's time still blocks this tap.
    clockMicros += 50'000;
    test::finish(viewModel->trigger(2));
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 1u);
}

TEST_F(SoundPadOperationsTest, APadWhoseFileIsGoneOrThatIsEmptyDoesNothing)
{
    loadPadThree();
    // Pad 3's file is deleted, and pad 8 (index 7) never had one.
    ASSERT_TRUE(QFile::remove(*viewModel->state().pads[2].filePath));
    test::finish(viewModel->trigger(2));
    test::finish(viewModel->trigger(7));
    EXPECT_TRUE(bridge.callsOf("padTrigger").empty());
    // The pad keeps its label after its file is gone.
    EXPECT_EQ(viewModel->state().pads[2].label, QStringLiteral("Horn"));
}

TEST_F(SoundPadOperationsTest, ATriggerBeforeTheLoadEndsPlaysAfterIt)
{
    preferences.setString(SoundPadViewModel::kPadsKey,
                          QStringLiteral(R"([{"index":0,"label":"Intro","filePath":"%1"}])").arg(soundFile(QStringLiteral("a.wav"))));
    // With answers held, the load cannot finish, so the tap has to wait.
    bridge.setHoldingAnswers(true);
    make();
    auto tap = viewModel->trigger(0);
    EXPECT_TRUE(bridge.callsOf("padTrigger").empty());
    // Each pass releases the held answers, letting the load, and then the waiting trigger, go out.
    ASSERT_TRUE(test::waitUntil([this]() {
        bridge.releaseAll();
        return !bridge.callsOf("padTrigger").empty();
    }));
    bridge.releaseAll();
    test::finish(tap);
    // The trigger is the last call, sent after the load's calls.
    EXPECT_EQ(bridge.calls.back().method, "padTrigger");
}

TEST_F(SoundPadOperationsTest, HostReportsReplaceThePlayingSetAndStopsRemovePads)
{
    loadPadThree();
    test::finish(viewModel->trigger(2));
    EXPECT_EQ(viewModel->state().playingIndices, std::set<int>{2});
    // The report replaces the playing set, and index 99, beyond the sixteen pads, is not kept.
    bridge.publish(AudioEvent(PadStateEvent{{0, 2, 99}}));
    EXPECT_EQ(viewModel->state().playingIndices, (std::set<int>{0, 2}));
    // stop removes the pad from the set without waiting for a host report.
    test::finish(viewModel->stop(0));
    EXPECT_EQ(viewModel->state().playingIndices, std::set<int>{2});
    // An empty report empties the set.
    bridge.publish(AudioEvent(PadStateEvent{}));
    EXPECT_TRUE(viewModel->state().playingIndices.empty());
}

TEST_F(SoundPadOperationsTest, StopAllStopsEachSoundingPadOrSendsNothing)
{
    loadPadThree();
    int publications = 0;
    // Counts every change the model publishes.
    QObject::connect(viewModel.get(), &StateNotifierBase::changed, [&publications]() { ++publications; });
    test::finish(viewModel->stopAll());
    EXPECT_TRUE(bridge.calls.empty());
    // With nothing sounding, Stop all sends no call and publishes no change.
    EXPECT_EQ(publications, 0);

    bridge.publish(AudioEvent(PadStateEvent{{0, 2}}));
    test::finish(viewModel->stopAll());
    const auto stops = bridge.callsOf("padStop");
    ASSERT_EQ(stops.size(), 2u);
    // The stops go out in ascending index order.
    EXPECT_EQ(stops[0].numbers, std::vector<double>{0});
    EXPECT_EQ(stops[1].numbers, std::vector<double>{2});
    EXPECT_TRUE(viewModel->state().playingIndices.empty());
}

TEST_F(SoundPadOperationsTest, VolumeAndLoopingChangeOnlyAfterTheHostAndSaveOnce)
{
    loadPadThree();
    // The saved text is removed so that any later save can be seen.
    preferences.remove(SoundPadViewModel::kPadsKey);
    bridge.failNext("padSetVolume");
    test::finish(viewModel->setVolume(2, 0.3));
    // The failed call leaves the volume at its loaded 1.0.
    EXPECT_EQ(viewModel->state().pads[2].volume, 1.0);
    test::finish(viewModel->setVolume(2, 0.4));
    test::finish(viewModel->setVolume(2, 0.8));
    test::finish(viewModel->setLooping(2, true));
    EXPECT_EQ(viewModel->state().pads[2].volume, 0.8);
    EXPECT_TRUE(viewModel->state().pads[2].isLooping);
    // The changes after the failure are applied but not yet stored, and the save that follows
    // holds the last volume.
    EXPECT_FALSE(preferences.contains(SoundPadViewModel::kPadsKey));
    ASSERT_TRUE(test::waitUntil([this]() { return preferences.contains(SoundPadViewModel::kPadsKey); }, 1000));
    EXPECT_TRUE(preferences.getString(SoundPadViewModel::kPadsKey).contains(QStringLiteral("\"volume\":0.8")));
}

// The host's answer, or a failed call: the pad keeps (or gets back) its old file and label,
// nothing is saved, and the caller hears it.
TEST_F(SoundPadOperationsTest, AFileTheHostCannotLoadLeavesThePadAsItWas)
{
    loadPadThree();
    preferences.remove(SoundPadViewModel::kPadsKey);
    // Pad 3's file before the refused assignments.
    const QString previous = *viewModel->state().pads[2].filePath;
    for (const bool callFails : {false, true}) {
        SCOPED_TRACE(callFails);
        if (callFails)
            bridge.failNext("padLoad");
        else
            bridge.answerNext("padLoad", engine::EncodableValue(false));
        // assignFile reports false in both cases, so the caller learns of the refusal.
        EXPECT_FALSE(test::finish(viewModel->assignFile(2, QStringLiteral("/tmp/x.mp3"), QStringLiteral("x"))));
        EXPECT_EQ(viewModel->state().pads[2].filePath, previous);
        EXPECT_EQ(viewModel->state().pads[2].label, QStringLiteral("Horn"));
    }
    test::pumpEvents(400);
    // Neither refusal led to a save.
    EXPECT_FALSE(preferences.contains(SoundPadViewModel::kPadsKey));
    // A file the host accepts is assigned, and the pad takes the given name as its label.
    EXPECT_TRUE(test::finish(viewModel->assignFile(5, soundFile(QStringLiteral("new.wav")), QStringLiteral("new"))));
    EXPECT_EQ(viewModel->state().pads[5].label, QStringLiteral("new"));
}

TEST_F(SoundPadOperationsTest, PresetsAreTheSoundAssetsByNameInCharacterOrder)
{
    makeLoaded();
    std::vector<QString> names;
    std::vector<QString> files;
    for (const SoundPreset& preset : viewModel->listAvailablePresets()) {
        names.push_back(preset.name);
        files.push_back(preset.fileName());
    }
    // The order is by character, so "Gameshow" comes before "Glass Break" because 'a' sorts before
    // 'l'.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Effect Applause"), QStringLiteral("Effect Baby Laugh"),
                                           QStringLiteral("Effect Fanfare"), QStringLiteral("Effect Gameshow"),
                                           QStringLiteral("Effect Glass Break"), QStringLiteral("Effect Shotgun Blast")}));
    EXPECT_EQ(files.front(), QStringLiteral("effect_applause.wav"));
}

TEST(SoundPresetNames, KeysAreFilteredSortedAndNamed)
{
    // The keys that are dropped are readme.txt and anything outside assets/sounds/; a file in a
    // subfolder of sounds is kept.
    const QStringList keys{QStringLiteral("assets/sounds/air--horn_2.MP3"), QStringLiteral("assets/sounds/readme.txt"),
                           QStringLiteral("assets/other/bell.wav"), QStringLiteral("assets/sounds/Zap.ogg"),
                           QStringLiteral("assets/sounds/deep/low_hum.flac"), QStringLiteral("assets/sounds/.wav"),
                           QStringLiteral("assets/sounds/intro.theme.m4a")};
    std::vector<std::pair<QString, QString>> listed;
    for (const SoundPreset& preset : SoundPreset::fromAssetKeys(keys))
        listed.emplace_back(preset.assetPath, preset.name);
    // Each name comes from the file's base name, without its last extension: runs of '-' or '_'
    // become one space and each word starts upper case, so "air--horn_2" gives "Air Horn 2", while
    // "intro.theme" keeps its dot as "Intro.theme". The list is sorted by path in character order,
    // so ".wav" with its empty name comes first, and upper-case "Zap" comes before "air".
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("assets/sounds/.wav"), QString()},
        {QStringLiteral("assets/sounds/Zap.ogg"), QStringLiteral("Zap")},
        {QStringLiteral("assets/sounds/air--horn_2.MP3"), QStringLiteral("Air Horn 2")},
        {QStringLiteral("assets/sounds/deep/low_hum.flac"), QStringLiteral("Low Hum")},
        {QStringLiteral("assets/sounds/intro.theme.m4a"), QStringLiteral("Intro.theme")},
    };
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace vlm::app::testing
