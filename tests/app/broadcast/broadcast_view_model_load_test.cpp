/*
 * Checks how BroadcastViewModel reads its channel list and shared sound settings from preferences,
 * and how it falls back or migrates when they are missing, legacy or unreadable. It also checks
 * that it writes them back after a debounce or at dispose. Other tests drive the sound setters,
 * push-to-talk, channel add, rename, remove and limit, the stream setters and pasted setups. They
 * check the state, the ordered calls the host fake records and the stored JSON. Each test seeds
 * preferences before create(), because state is already loaded right after it; looping tests
 * overwrite or remove those keys per case.
 */
#include "broadcast_test_support.h"

namespace vlm::app {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;
using test::pumpEvents;
using test::waitUntil;

// Keeps list order, so one comparison checks both which channels survived and their order.
std::vector<QString> namesOf(const BroadcastVmState& state)
{
    std::vector<QString> names;
    for (const BroadcastChannel& channel : state.channels)
        names.push_back(channel.name);
    return names;
}

TEST_F(BroadcastViewModelTest, FreshProfileGetsOneMainChannelSavedAfterTheDebounce)
{
    create();
    const BroadcastVmState& state = viewModel->state();
    ASSERT_EQ(state.channels.size(), 1u);
    EXPECT_EQ(state.channels[0].name, QStringLiteral("Main"));
    EXPECT_TRUE(state.channels[0].isEnabled);
    EXPECT_EQ(state.channels[0].config, StreamConfig{});
    EXPECT_EQ(state.activeChannelId, state.channels[0].id);

    // 150 ms is still inside the debounce, so nothing may be stored yet; the later wait allows up
    // to 2000 ms for the write.
    pumpEvents(150);
    EXPECT_FALSE(preferences.contains(BroadcastViewModel::kChannelsKey)) << "written before the debounce ended";
    ASSERT_TRUE(waitUntil([this]() { return preferences.contains(BroadcastViewModel::kChannelsKey); }, 2000));
    const Json saved = stored(BroadcastViewModel::kChannelsKey);
    ASSERT_TRUE(saved.is_array());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["name"], "Main");
    EXPECT_EQ(saved[0]["id"], viewModel->state().channels[0].id.toStdString());
    EXPECT_EQ(saved[0]["config"], StreamConfig{}.toJson());
    // A fresh profile has nothing to migrate or set aside, so neither extra key may appear.
    EXPECT_FALSE(preferences.contains(BroadcastViewModel::kLegacyConfigKey));
    EXPECT_FALSE(preferences.contains(BroadcastViewModel::kChannelsKey + BroadcastViewModel::kUnreadableSuffix));
}

TEST_F(BroadcastViewModelTest, LegacySingleDestinationIsMigratedAndRemoved)
{
    store(BroadcastViewModel::kLegacyConfigKey,
          Json::parse(R"({"serverUrl":"rtmp://old.example/app","streamKey":"abc-123","bitrate":96})"));
    create();
    ASSERT_EQ(viewModel->state().channels.size(), 1u);
    const BroadcastChannel& main = viewModel->state().channels[0];
    EXPECT_EQ(main.name, QStringLiteral("Main"));
    EXPECT_EQ(main.config.serverUrl, QStringLiteral("rtmp://old.example/app"));
    EXPECT_EQ(main.config.streamKey, QStringLiteral("abc-123"));
    EXPECT_EQ(main.config.bitrate, 96);
    // Migration fills the state at once, but the legacy key is only deleted by the debounced
    // channel write, so it must still exist here.
    EXPECT_TRUE(preferences.contains(BroadcastViewModel::kLegacyConfigKey)) << "removed only by the write";
    ASSERT_TRUE(waitUntil([this]() { return !preferences.contains(BroadcastViewModel::kLegacyConfigKey); }, 2000));
    EXPECT_EQ(stored(BroadcastViewModel::kChannelsKey)[0]["config"]["serverUrl"], "rtmp://old.example/app");
}

TEST_F(BroadcastViewModelTest, SavedListsKeepTheirReadableChannels)
{
    const std::string first = R"({"id":"id-1","name":"One","config":{"serverUrl":"rtmp://one/app"}})";
    const std::string third =
        R"({"id":"id-3","name":"Three","config":{"audioCodec":"Flac","port":1935.9,"sampleRate":44100,"isStereo":null}})";
    // keptAside means the raw saved text is copied under the unreadable-suffix key; migrated means
    // the stored list is rewritten after load.
    struct Case {
        std::string saved;
        std::vector<QString> names;
        bool keptAside;
        bool migrated;
    };
    // An empty array stays empty with no Main added. A nameless entry or a port of the wrong type
    // drops just that entry and keeps the text aside without rewriting. If no entry is readable,
    // or the value is not an array or not JSON, the result falls back to Main and is rewritten.
    const Case cases[] = {
        {"[" + first + "," + third + "]", {"One", "Three"}, false, false},
        {"[]", {}, false, false},
        {"[" + first + R"(,{"id":"id-2","config":{}},)" + third + "]", {"One", "Three"}, true, false},
        {"[" + first + R"(,{"id":"id-2","name":"Two","config":{"port":"x"}}])", {"One"}, true, false},
        {R"([{"id":"id-2","config":{}}])", {"Main"}, true, true},
        {R"({"id":"id-1"})", {"Main"}, true, true},
        {"not json", {"Main"}, true, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.saved);
        preferences.setString(BroadcastViewModel::kChannelsKey, QString::fromStdString(testCase.saved));
        // The aside copy persists across iterations, so it is cleared to keep one case's copy from
        // satisfying the next.
        preferences.remove(BroadcastViewModel::kChannelsKey + BroadcastViewModel::kUnreadableSuffix);
        create();
        const BroadcastVmState& state = viewModel->state();
        EXPECT_EQ(namesOf(state), testCase.names);
        if (state.channels.empty())
            EXPECT_FALSE(state.activeChannelId.has_value());
        else
            EXPECT_EQ(state.activeChannelId, state.channels[0].id);
        EXPECT_EQ(preferences.getString(BroadcastViewModel::kChannelsKey + BroadcastViewModel::kUnreadableSuffix),
                  testCase.keptAside ? QString::fromStdString(testCase.saved) : QString());
        // Waits long enough for a debounced write to land, so an unexpected rewrite would show up
        // as a changed string.
        pumpEvents(400);
        const bool rewritten =
            preferences.getString(BroadcastViewModel::kChannelsKey) != QString::fromStdString(testCase.saved);
        EXPECT_EQ(rewritten, testCase.migrated);
        // Preferences survive the reset, which is why each case overwrites the channel key first.
        viewModel.reset();
    }
}

TEST_F(BroadcastViewModelTest, OddSavedValuesReadLeniently)
{
    preferences.setString(
        BroadcastViewModel::kChannelsKey,
        QStringLiteral(R"([{"id":"a","name":"A","config":{"audioCodec":"fLAC","port":1935.9,"sampleRate":44100,)"
                       R"("isStereo":null,"streamKey":null}}])"));
    create();
    ASSERT_EQ(viewModel->state().channels.size(), 1u);
    const BroadcastChannel& channel = viewModel->state().channels[0];
    // A missing isEnabled reads as true, and null isStereo and streamKey take their defaults
    // instead of failing the channel.
    EXPECT_TRUE(channel.isEnabled);
    EXPECT_EQ(channel.config.audioCodec, AudioCodec::flac);
    // 1935.9 is truncated, not rounded, and 44100 is not kept: the expected rate is 48000.
    EXPECT_EQ(channel.config.port, 1935);
    EXPECT_EQ(channel.config.sampleRate, 48000);
    EXPECT_TRUE(channel.config.isStereo);
    EXPECT_EQ(channel.config.streamKey, QString());
}

TEST_F(BroadcastViewModelTest, SendsTheSixSoundSettingsAfterLoadInOrder)
{
    struct Case {
        const char* saved;
        const char* source;
        bool muted;
        double micVolume;
        double playlistVolume;
        double boost;
        bool sidechain;
        double amount;
    };
    // Case two: push-to-talk forces muted true. The bad micVolume falls back to 0.8, and both
    // volumes are scaled by master 0.5 (0.8 × 0.5 = 0.4). The boost of 12 clamps to 8 and the
    // amount of -1 clamps to 0. Case three: a muted playlist sends 0, the unknown source gives
    // MIXED and a boost of 0.2 rises to 1. In case four, with isMicMuted a string, every expected
    // value is the default.
    const Case cases[] = {
        {nullptr, "MIXED", false, 0.8, 1.0, 3.0, false, 0.65},
        {R"({"isPushToTalk":true,"isMicMuted":false,"micBoost":12,"selectedSource":"PLAYLIST","sidechainAmount":-1,)"
         R"("micVolume":"loud","masterVolume":0.5,"playlistVolume":0.8,"sidechainEnabled":true})",
         "PLAYLIST", true, 0.4, 0.4, 8.0, true, 0.0},
        {R"({"isPlaylistMuted":true,"selectedSource":"Radio","micBoost":0.2,"sidechainAmount":0.3})", "MIXED", false,
         0.8, 0.0, 1.0, false, 0.3},
        {R"({"selectedSource":"mic","isMicMuted":"yes","micBoost":5})", "MIXED", false, 0.8, 1.0, 3.0, false, 0.65},
        {"[1]", "MIXED", false, 0.8, 1.0, 3.0, false, 0.65},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.saved ? testCase.saved : "nothing saved");
        host.clearCalls();
        if (testCase.saved)
            preferences.setString(BroadcastViewModel::kSharedAudioSettingsKey, QString::fromUtf8(testCase.saved));
        create();
        // After the six expected calls, a short pump lets any extra call arrive so the exact
        // method list would catch it.
        ASSERT_TRUE(waitForCalls(6));
        pumpEvents(50);
        ASSERT_EQ(methods(), (std::vector<std::string>{"setSource", "setMicMuted", "setMicVolume",
                                                       "setPlaylistVolume", "setMicBoost", "setSidechain"}));
        EXPECT_EQ(*argument(0, "source"), EncodableValue(testCase.source));
        EXPECT_EQ(*argument(1, "muted"), EncodableValue(testCase.muted));
        EXPECT_DOUBLE_EQ(*argument(2, "volume")->get<double>(), testCase.micVolume);
        EXPECT_DOUBLE_EQ(*argument(3, "volume")->get<double>(), testCase.playlistVolume);
        EXPECT_DOUBLE_EQ(*argument(4, "boost")->get<double>(), testCase.boost);
        EXPECT_EQ(*argument(5, "enabled"), EncodableValue(testCase.sidechain));
        EXPECT_DOUBLE_EQ(*argument(5, "amount")->get<double>(), testCase.amount);
        viewModel.reset();
        // Removes the seeded settings so a later case with nothing saved really loads defaults.
        preferences.remove(BroadcastViewModel::kSharedAudioSettingsKey);
    }
}

TEST_F(BroadcastViewModelTest, SoundSettersSendTheirOwnSettingAndSave)
{
    store(BroadcastViewModel::kSharedAudioSettingsKey, Json::parse(R"({"masterVolume":0.5})"));
    createAndSettle();
    BroadcastViewModel& model = *viewModel;

    // With master 0.5 stored, the mic volume of 0.5 is sent as 0.25, while the saved micVolume
    // stays 0.5. The boost of 12 is sent and kept as 8, and the amount of 2 is sent as 1.0 with
    // the sidechain still off.
    model.setMicVolume(0.5);
    model.setMicBoost(12);
    model.setSidechainAmount(2);
    model.setSelectedSource(SelectedAudioSource::mic);
    // Indices start at the first setter, so the settled load leaves no calls in the record.
    ASSERT_TRUE(waitForCalls(4));
    EXPECT_DOUBLE_EQ(*argument(0, "volume")->get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(*argument(1, "boost")->get<double>(), 8.0);
    EXPECT_EQ(*argument(2, "enabled"), EncodableValue(false));
    EXPECT_DOUBLE_EQ(*argument(2, "amount")->get<double>(), 1.0);
    EXPECT_EQ(*argument(3, "source"), EncodableValue("MIC"));
    EXPECT_EQ(model.state().micBoost, 8.0);

    // Waits for the clamped boost to reach storage, proving the save holds clamped values.
    ASSERT_TRUE(waitUntil([this]() { return stored(BroadcastViewModel::kSharedAudioSettingsKey)["micBoost"] == 8.0; }));
    const Json saved = stored(BroadcastViewModel::kSharedAudioSettingsKey);
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items())
        keys.push_back(key);
    // Every setting is written in a fixed key order, not only the ones changed.
    EXPECT_EQ(keys, (std::vector<std::string>{"selectedSource", "micVolume", "masterVolume", "playlistVolume",
                                              "micBoost", "sidechainEnabled", "sidechainAmount", "isMicMuted",
                                              "isPlaylistMuted", "isPushToTalk"}));
    // The source is sent to the host as MIC but stored in lower case.
    EXPECT_EQ(saved["selectedSource"], "mic");
    EXPECT_EQ(saved["micVolume"], 0.5);
    EXPECT_EQ(saved["masterVolume"], 0.5);
}

TEST_F(BroadcastViewModelTest, PushToTalkAndMuteSendOnlyWhatChanged)
{
    createAndSettle();
    BroadcastViewModel& model = *viewModel;
    model.setMicMuted(true);
    ASSERT_TRUE(waitForCalls(1));
    host.clearCalls();

    // Already muted: push-to-talk still tells the host.
    model.togglePushToTalk();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(methods(), std::vector<std::string>{"setMicMuted"});
    EXPECT_EQ(*argument(0, "muted"), EncodableValue(true));
    host.clearCalls();

    // Turning push-to-talk off while muted, then muting again, changes nothing the host must hear,
    // so no call is expected.
    model.togglePushToTalk();
    model.setMicMuted(true);
    pumpEvents(100);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(model.state().isMicMuted);
    EXPECT_FALSE(model.state().isPushToTalk);

    // setMicEnabled(true) is the inverse of muting and sends muted false.
    model.setMicEnabled(true);
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(*argument(0, "muted"), EncodableValue(false));
}

TEST_F(BroadcastViewModelTest, DisposeWritesPendingSavesAtOnce)
{
    create();
    // The rename trims surrounding spaces; both edits are still pending in their debounces here.
    viewModel->renameChannel(viewModel->state().channels[0].id, QStringLiteral("  Studio  "));
    viewModel->setPlaylistVolume(0.3);
    EXPECT_FALSE(preferences.contains(BroadcastViewModel::kChannelsKey));
    // dispose must flush both pending writes at once, since the checks read storage with no
    // waiting.
    viewModel->dispose();
    EXPECT_EQ(stored(BroadcastViewModel::kChannelsKey)[0]["name"], "Studio");
    EXPECT_EQ(stored(BroadcastViewModel::kSharedAudioSettingsKey)["playlistVolume"], 0.3);
}

TEST_F(BroadcastViewModelTest, AddsNamesAndLimitsChannels)
{
    // An empty stored list prevents the default Main channel, so the names start with the added
    // ones.
    store(BroadcastViewModel::kChannelsKey, Json::array());
    create();
    BroadcastViewModel& model = *viewModel;
    model.addChannel(QStringLiteral("A"));
    model.addChannel(QStringLiteral(" B "));
    // A blank name becomes "Channel" plus the new position, here 3, and each added channel becomes
    // active.
    const auto third = model.addChannel(QStringLiteral("   "));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(namesOf(model.state()), (std::vector<QString>{"A", "B", "Channel 3"}));
    EXPECT_EQ(model.state().activeChannelId, third);

    model.renameChannel(*third, QStringLiteral("Channel 4"));
    // A blank rename is ignored, so "Channel 4" stays. The next unnamed channel then gets "Channel
    // 5", avoiding the taken name.
    model.renameChannel(*third, QStringLiteral("  "));
    model.addChannel(QString());
    EXPECT_EQ(namesOf(model.state()), (std::vector<QString>{"A", "B", "Channel 4", "Channel 5"}));

    while (model.state().channels.size() < 8)
        model.addChannel(QStringLiteral("More"));
    const auto before = model.state().channels;
    // The ninth add is refused with no id and no change. It sets the shared limit hint instance
    // instead.
    EXPECT_FALSE(model.addChannel(QStringLiteral("Ninth")).has_value());
    EXPECT_EQ(model.state().channels, before);
    ASSERT_TRUE(model.state().hint);
    EXPECT_EQ(model.state().hint, ChannelLimitReachedHint::instance());
    EXPECT_EQ(model.state().hint->message(),
              QStringLiteral("You can keep at most 8 RTMP channels. Delete one before adding another."));
}

TEST_F(BroadcastViewModelTest, RemovingTheActiveChannelSelectsTheFirstRemaining)
{
    store(BroadcastViewModel::kChannelsKey, Json::array());
    createAndSettle();
    BroadcastViewModel& model = *viewModel;
    const QString first = *model.addChannel(QStringLiteral("A"));
    const QString second = *model.addChannel(QStringLiteral("B"));
    EXPECT_EQ(model.state().activeChannelId, second);

    // Removing the active channel makes the first remaining one active; removing the last leaves
    // none.
    test::finish(model.removeChannel(second));
    EXPECT_EQ(model.state().activeChannelId, first);
    test::finish(model.removeChannel(first));
    EXPECT_TRUE(model.state().channels.empty());
    EXPECT_FALSE(model.state().activeChannelId.has_value());
    // Idle channels need no stop.
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(BroadcastViewModelTest, StreamSettersChangeOnlyTheActiveChannel)
{
    store(BroadcastViewModel::kChannelsKey, Json::array());
    create();
    BroadcastViewModel& model = *viewModel;
    // With no channels there is no active one, so the setter changes nothing and the stored list
    // stays "[]".
    model.setServerUrl(QStringLiteral("rtmp://nowhere"));
    pumpEvents(400);
    EXPECT_TRUE(model.state().channels.empty());
    EXPECT_EQ(preferences.getString(BroadcastViewModel::kChannelsKey), QStringLiteral("[]"));

    const QString first = *model.addChannel(QStringLiteral("A"));
    const QString second = *model.addChannel(QStringLiteral("B"));
    model.setActiveChannel(first);
    // An unknown id is ignored, leaving the first channel active for the setters below.
    model.setActiveChannel(QStringLiteral("no such id"));
    model.setPort(1936);
    model.setAudioCodec(AudioCodec::flac);
    model.setStreamBitrate(192);
    model.setStreamStereo(false);
    model.setStreamName(QStringLiteral("Morning"));
    const BroadcastVmState& state = model.state();
    EXPECT_EQ(state.activeChannelId, first);
    const StreamConfig& changed = state.findChannel(first)->config;
    EXPECT_EQ(changed.port, 1936);
    EXPECT_EQ(changed.audioCodec, AudioCodec::flac);
    EXPECT_EQ(changed.bitrate, 192);
    EXPECT_FALSE(changed.isStereo);
    EXPECT_EQ(changed.streamName, QStringLiteral("Morning"));
    // The other channel keeps a default config, so setters touch only the active channel.
    EXPECT_EQ(state.findChannel(second)->config, StreamConfig{});
}

TEST_F(BroadcastViewModelTest, PastedSetupNeverKeepsAnotherServersKey)
{
    struct Case {
        const char* pastedServer;
        const char* pastedKey;
        const char* serverAfter;
        const char* keyAfter;
    };
    // A different server replaces the key with the pasted one, even an empty one. The same server,
    // even with surrounding spaces, keeps the old key when none is pasted, and the server is
    // stored exactly as pasted.
    const Case cases[] = {
        {"rtmp://other.example/live", "new-key-1", "rtmp://other.example/live", "new-key-1"},
        {"rtmp://other.example/live", "", "rtmp://other.example/live", ""},
        {"rtmp://old.example/app", "", "rtmp://old.example/app", "old-key-1"},
        {" rtmp://old.example/app ", "", " rtmp://old.example/app ", "old-key-1"},
    };
    create();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.pastedServer);
        // Each case restores the same server and key first, because the previous case changed
        // them.
        viewModel->setServerUrl(QStringLiteral("rtmp://old.example/app"));
        viewModel->setStreamKey(QStringLiteral("old-key-1"));
        viewModel->applyPastedSetup(QString::fromUtf8(testCase.pastedServer), QString::fromUtf8(testCase.pastedKey));
        EXPECT_EQ(viewModel->state().config().serverUrl, QString::fromUtf8(testCase.serverAfter));
        EXPECT_EQ(viewModel->state().config().streamKey, QString::fromUtf8(testCase.keyAfter));
    }
}

}  // namespace
}  // namespace vlm::app
