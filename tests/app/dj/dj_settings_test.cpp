/*
 * Tests how the DJ view model reads, bounds and writes its saved settings under kSettingsKey.
 * Reading cases store a raw string in the rig's preferences before create. They then check the
 * state, the crossfade sent at start, and whether the raw text was copied aside under the key plus
 * kUnreadableSuffix. Writing tests check the exact JSON of a save that comes only after the
 * changes stop, the save written at dispose, and that failed calls and changes that aren't saved
 * write nothing.
 */
#include "app/dj/dj_rig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vlm::test {
namespace {

// One saved string and the values it should yield; keptAside tells whether the raw text must also
// appear under the unreadable key.
struct SavedCase {
    const char* saved;
    double speedA;
    double pitchA;
    double filterB;
    double crossfade;
    int activeDeck;
    bool keptAside;
};

TEST(DjSettings, SavedValuesAreClampedAndBadOnesFallBack)
{
    // From these cases: speed is held to 0.5..2.0, pitch to -12..12 and crossfade to 0..1.
    // activeDeck 1.7 and 5 both give 1, and null gives 0. A mistyped filter or crossfade falls
    // back alone. A string activeDeck, a non-object or non-JSON text drops every value and keeps
    // the text aside.
    const SavedCase cases[] = {
        {R"({"deckA":{"speed":3.0,"pitchSemitones":-20},"deckB":{"filter":0.2},"crossfade":0.25,"activeDeck":1.7})",
         2.0, -12.0, 0.2, 0.25, 1, false},
        {R"({"deckA":{"speed":0.1,"pitchSemitones":30},"deckB":{"filter":"x"},"crossfade":"x","activeDeck":5})", 0.5,
         12.0, 0.5, 0.5, 1, false},
        {R"({"deckA":{"speed":1.5},"crossfade":-1,"activeDeck":null})", 1.5, 0.0, 0.5, 0.0, 0, false},
        {R"({"deckA":{"speed":1.5},"crossfade":0.9,"activeDeck":"x"})", 1.0, 0.0, 0.5, 0.5, 0, true},
        {R"([1,2])", 1.0, 0.0, 0.5, 0.5, 0, true},
        {R"(not json)", 1.0, 0.0, 0.5, 0.5, 0, true},
    };
    for (const SavedCase& saved : cases) {
        SCOPED_TRACE(saved.saved);
        DjRig rig;
        const QString raw = QString::fromUtf8(saved.saved);
        rig.preferences.setString(app::DjViewModel::kSettingsKey, raw);
        rig.create();
        EXPECT_DOUBLE_EQ(rig.state().deckA.speed, saved.speedA);
        EXPECT_DOUBLE_EQ(rig.state().deckA.pitchSemitones, saved.pitchA);
        EXPECT_DOUBLE_EQ(rig.state().deckB.filter, saved.filterB);
        EXPECT_DOUBLE_EQ(rig.state().crossfade, saved.crossfade);
        EXPECT_EQ(rig.state().activeDeck, saved.activeDeck);
        // Only the crossfade is sent at start; rig.sent pumps events first, so a speed call in
        // flight would still be counted.
        EXPECT_EQ(rig.sent("deckCrossfade", "position"), std::vector<double>{saved.crossfade});
        EXPECT_TRUE(rig.sent("deckSetSpeed", "speed").empty()) << "saved settings wait for a track";
        const QString aside = app::DjViewModel::kSettingsKey + app::DjViewModel::kUnreadableSuffix;
        EXPECT_EQ(rig.preferences.contains(aside), saved.keptAside);
        if (saved.keptAside) {
            EXPECT_EQ(rig.preferences.getString(aside), raw);
        }
    }
}

// The bpm field is written on save but ignored on read, so a restored deck starts at 0.
TEST(DjSettings, BpmIsSavedButNotReadBack)
{
    DjRig rig;
    rig.preferences.setString(app::DjViewModel::kSettingsKey, QStringLiteral(R"({"deckA":{"bpm":128}})"));
    rig.create();
    EXPECT_EQ(rig.state().deckA.bpm, 0.0);
}

// Four quick changes write nothing at once, then one save follows. The string comparison fixes key
// order, doubles written as 1.0 and 0.0, and activeDeck as an integer.
TEST(DjSettings, AChangeIsSavedOnceAfterItSettles)
{
    DjRig rig;
    auto& model = rig.create();
    finish(model.setSpeed(QStringLiteral("B"), 1.25));
    finish(model.setCrossfade(0.75));
    model.setActiveDeck(1);
    model.setBpm(QStringLiteral("A"), 99.5);
    EXPECT_FALSE(rig.preferences.contains(app::DjViewModel::kSettingsKey)) << "debounced";
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.contains(app::DjViewModel::kSettingsKey); }, 1000));
    EXPECT_EQ(rig.preferences.getString(app::DjViewModel::kSettingsKey).toStdString(),
              R"({"deckA":{"speed":1.0,"pitchSemitones":0.0,"volume":1.0,"filter":0.5,"bpm":99.5},)"
              R"("deckB":{"speed":1.25,"pitchSemitones":0.0,"volume":1.0,"filter":0.5,"bpm":0.0},)"
              R"("crossfade":0.75,"activeDeck":1})");
}

// The pitch change's save is still pending when dispose runs, and dispose writes it. Parsing the
// JSON keeps the check independent of formatting.
TEST(DjSettings, APendingSaveIsWrittenAtDispose)
{
    DjRig rig;
    auto& model = rig.create();
    finish(model.setPitch(QStringLiteral("A"), -3.0));
    model.dispose();
    const auto saved = nlohmann::json::parse(rig.preferences.getString(app::DjViewModel::kSettingsKey).toStdString());
    EXPECT_EQ(saved["deckA"]["pitchSemitones"], -3.0);
}

// The queued error fails the start's deckCrossfade call only. The model must still load, and a
// later change must still be saved.
TEST(DjSettings, AFailedCrossfaderAtStartStillLetsTheRunSave)
{
    DjRig rig;
    rig.host.queueReply("deckCrossfade", engine::MethodError{"BOOM", "host gone", {}});
    auto& model = rig.create();
    ASSERT_TRUE(model.isLoaded());
    model.setActiveDeck(1);
    EXPECT_TRUE(waitUntil([&]() { return rig.preferences.contains(app::DjViewModel::kSettingsKey); }, 1000));
}

// A rejected setFilter leaves the filter at its default 0.5. After the load's save is removed,
// play, seek and a cue must write nothing within 450 ms.
TEST(DjSettings, FailedCallsAndNonSavingChangesWriteNothing)
{
    DjRig rig;
    auto& model = rig.create();
    rig.host.queueReply("deckSetFilter", engine::MethodError{"BOOM", "host gone", {}});
    finish(model.setFilter(QStringLiteral("A"), 0.1));
    EXPECT_EQ(rig.state().deckA.filter, 0.5);
    rig.load(QStringLiteral("A"));
    ASSERT_TRUE(waitUntil([&]() { return rig.preferences.contains(app::DjViewModel::kSettingsKey); }, 1000));
    rig.preferences.remove(app::DjViewModel::kSettingsKey);
    finish(model.togglePlay(QStringLiteral("A")));
    finish(model.seek(QStringLiteral("A"), 12.0));
    model.addCueAt(QStringLiteral("A"), 3.0);
    pumpEvents(450);
    EXPECT_FALSE(rig.preferences.contains(app::DjViewModel::kSettingsKey));
}

}  // namespace
}  // namespace vlm::test
