/*
 * Tests how the pad model starts: the first-start copy of six packaged sounds into the pads
 * folder, the reading of saved pads from preferences, which bad texts are set aside under the
 * unreadable key, what is sent to the bridge for each saved pad, failures during the load, the
 * copy running off the UI thread, and the debounced save. `pad` builds one saved-pad entry as JSON
 * text, and `kHomeLabels` lists the labels the six copies take.
 */
#include "app/sound_pads/sound_pad_fixture.h"

#include "platform/packaged_assets.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

namespace vlm::app::testing {
namespace {

using Json = nlohmann::ordered_json;

// The labels pads 1 to 6 get from the home presets, in pad order.
const std::vector<QString> kHomeLabels{QStringLiteral("Fanfare"),    QStringLiteral("Game Show"),
                                       QStringLiteral("Applause"),   QStringLiteral("Baby Laugh"),
                                       QStringLiteral("Glass Break"), QStringLiteral("Shotgun")};

class SoundPadLoadTest : public SoundPadFixture {};

TEST_F(SoundPadLoadTest, FirstStartCopiesTheSixSoundsOntoPadsOneToSixAndSavesAfterTheDebounce)
{
    makeLoaded();
    const std::vector<QString> names{QStringLiteral("effect_fanfare.wav"),    QStringLiteral("effect_gameshow.mp3"),
                                     QStringLiteral("effect_applause.wav"),   QStringLiteral("effect_baby_laugh.mp3"),
                                     QStringLiteral("effect_glass_break.wav"), QStringLiteral("effect_shotgun_blast.mp3")};
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(index);
        const SoundPad& pad = viewModel->state().pads[static_cast<std::size_t>(index)];
        if (index < 6) {
            // Each copy keeps the asset's file name inside the SoundPads folder of the documents
            // directory.
            const QString copy = padsFolder() + QLatin1Char('/') + names[static_cast<std::size_t>(index)];
            EXPECT_EQ(pad.label, kHomeLabels[static_cast<std::size_t>(index)]);
            EXPECT_EQ(pad.filePath, copy);
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The copy must be byte for byte the packaged asset of the same name.
            EXPECT_EQ(file.readAll(), PackagedAssets::read(QStringLiteral("assets/sounds/") + names[static_cast<std::size_t>(index)]));
        } else {
            // Pads 7 to 16 keep the default label "PAD n", counting from 1.
            EXPECT_EQ(pad.label, QStringLiteral("PAD %1").arg(index + 1));
            EXPECT_FALSE(pad.isLoaded());
        }
    }
    const auto loads = bridge.callsOf("padLoad");
    ASSERT_EQ(loads.size(), 6u);
    // Each load carries the pad index as its only number, 0 to 5 in order.
    for (std::size_t index = 0; index < loads.size(); ++index)
        EXPECT_EQ(loads[index].numbers, std::vector<double>{double(index)});

    // Nothing is stored right after the load; the save arrives later, within the 1 s wait.
    EXPECT_FALSE(preferences.contains(SoundPadViewModel::kPadsKey));
    ASSERT_TRUE(test::waitUntil([this]() { return preferences.contains(SoundPadViewModel::kPadsKey); }, 1000));
    const Json saved = Json::parse(preferences.getString(SoundPadViewModel::kPadsKey).toStdString());
    ASSERT_EQ(saved.size(), 16u);
    EXPECT_EQ(saved[0]["label"], "Fanfare");
    EXPECT_EQ(saved[5]["filePath"], (padsFolder() + QStringLiteral("/effect_shotgun_blast.mp3")).toStdString());
    // Empty pads are saved with a null file path.
    EXPECT_TRUE(saved[6]["filePath"].is_null());
    // A good start sets nothing aside.
    EXPECT_FALSE(preferences.contains(SoundPadViewModel::kPadsKey + SoundPadViewModel::kUnreadableSuffix));
}

TEST_F(SoundPadLoadTest, ACopyAlreadyInTheFolderIsUsedAsItIsEvenWithAnotherSound)
{
    // A file already sits under the copy's name before the model starts.
    ASSERT_TRUE(QDir().mkpath(padsFolder()));
    const QString replaced = padsFolder() + QStringLiteral("/effect_fanfare.wav");
    {
        QFile file(replaced);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own sound");
    }
    makeLoaded();
    EXPECT_EQ(viewModel->state().pads[0].filePath, replaced);
    QFile file(replaced);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The existing file was not overwritten by the packaged sound.
    EXPECT_EQ(file.readAll(), QByteArray("the user's own sound"));
}

// Builds one saved-pad object with volume 0.5 and both flags false, serialized as compact JSON
// text.
QString pad(int index, const char* label, const char* path)
{
    Json json{{"index", index}, {"label", label}, {"filePath", path}, {"volume", 0.5}, {"isLooping", false},
              {"isPlaying", false}};
    return QString::fromStdString(json.dump());
}

// What the saved text at start gives: the labels of pads 1 to 16 (empty: the default) and
// whether the raw value was set aside.
TEST_F(SoundPadLoadTest, SavedPadsAtStartTable)
{
    // `labels` maps a 0-based pad index to the label it must show, `homePresets` says whether pads
    // 1 to 6 take the copied presets, and `setAside` says whether the raw text must appear under
    // the unreadable key.
    struct Row {
        const char* name;
        QString saved;
        std::map<int, QString> labels;
        bool homePresets;
        bool setAside;
    };
    const QString one = pad(0, "Intro", "/sounds/intro.wav");
    // Text that is not JSON, or not an array, falls back to a first start and is set aside. Pad 9
    // alone still gets presets on the empty pads 1 to 6, with nothing set aside. A repeated index
    // keeps the later entry, and an out-of-range index or a malformed entry drops only that entry;
    // each of these sets the raw text aside. A missing volume is accepted.
    const std::vector<Row> rows{
        {"not JSON", QStringLiteral("{not json"), {}, true, true},
        {"not an array", QStringLiteral("{\"index\":0}"), {}, true, true},
        {"index as a text", QStringLiteral(R"([{"index":"3","label":"Horn","filePath":"/sounds/horn.wav"}])"), {}, true, true},
        {"pads 1-6 empty, pad 9 set", QLatin1Char('[') + pad(8, "Nine", "/sounds/nine.wav") + QLatin1Char(']'),
         {{8, QStringLiteral("Nine")}}, true, false},
        {"index 3 twice",
         QLatin1Char('[') + one + QLatin1Char(',') + pad(3, "First", "/sounds/a.wav") + QLatin1Char(',') +
             pad(3, "Second", "/sounds/b.wav") + QLatin1Char(']'),
         {{0, QStringLiteral("Intro")}, {3, QStringLiteral("Second")}}, false, true},
        {"index 16 and -1",
         QLatin1Char('[') + one + QLatin1Char(',') + pad(16, "Sixteen", "/sounds/a.wav") + QLatin1Char(',') +
             pad(-1, "Minus", "/sounds/b.wav") + QLatin1Char(']'),
         {{0, QStringLiteral("Intro")}}, false, true},
        {"one unreadable pad beside a good one",
         QLatin1Char('[') + one + QStringLiteral(R"(,{"index":2,"label":7}])"), {{0, QStringLiteral("Intro")}}, false, true},
        {"no volume", QStringLiteral(R"([{"index":0,"label":"Intro","filePath":"/sounds/intro.wav"}])"),
         {{0, QStringLiteral("Intro")}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        preferences.setString(SoundPadViewModel::kPadsKey, row.saved);
        // The set-aside key is cleared for each row so an earlier row's value cannot pass for this
        // one's.
        preferences.remove(SoundPadViewModel::kPadsKey + SoundPadViewModel::kUnreadableSuffix);
        // Cleared so that bridge calls recorded for one row do not carry over into the next.
        bridge.calls.clear();
        makeLoaded();
        const std::vector<QString> shown = labels();
        for (int index = 0; index < 16; ++index) {
            SCOPED_TRACE(index);
            // The expected label is built in layers: the default, then a preset for pads 1 to 6
            // when presets apply, then any label the row names. For "pads 1-6 empty, pad 9 set",
            // index 8 goes from "PAD 9" to "Nine".
            QString expected = QStringLiteral("PAD %1").arg(index + 1);
            if (row.homePresets && index < 6)
                expected = kHomeLabels[static_cast<std::size_t>(index)];
            if (const auto given = row.labels.find(index); given != row.labels.end())
                expected = given->second;
            EXPECT_EQ(shown[static_cast<std::size_t>(index)], expected);
        }
        const QString aside = preferences.getString(SoundPadViewModel::kPadsKey + SoundPadViewModel::kUnreadableSuffix);
        // An empty string is expected when nothing was set aside.
        EXPECT_EQ(aside, row.setAside ? row.saved : QString());
        // Disposed and reset so the next row starts with a fresh model.
        viewModel->dispose();
        viewModel.reset();
    }
}

TEST_F(SoundPadLoadTest, SavedPadsAreSentWithTheirVolumeAndLoopingAndAMissingVolumeIsFull)
{
    preferences.setString(
        SoundPadViewModel::kPadsKey,
        QStringLiteral(R"([{"index":0,"label":"Intro","filePath":"/sounds/intro.wav"},)"
                       R"({"index":4,"label":"Horn","filePath":"/sounds/horn.wav","volume":0.25,"isLooping":true}])"));
    makeLoaded();
    using test::AudioCall;
    // For each pad the calls go load, then volume, then looping. Looping is sent as 0.0 or 1.0,
    // and a missing volume is sent as 1.0.
    const std::vector<AudioCall> expected{
        {"padLoad", {0}, QStringLiteral("/sounds/intro.wav")},
        {"padSetVolume", {0, 1.0}, {}},
        {"padSetLooping", {0, 0.0}, {}},
        {"padLoad", {4}, QStringLiteral("/sounds/horn.wav")},
        {"padSetVolume", {4, 0.25}, {}},
        {"padSetLooping", {4, 1.0}, {}},
    };
    // Exact equality also proves that no other calls were made.
    EXPECT_EQ(bridge.calls, expected);
    EXPECT_EQ(viewModel->state().pads[0].volume, 1.0);
}

// A host call that fails once during the load is a passing failure: the saved pads stay on
// screen and in the store, byte for byte, no preset goes over them, and the rest are sent.
TEST_F(SoundPadLoadTest, APassingFailureAtLoadKeepsTheSavedPadsAndWritesNothing)
{
    const QString saved = QLatin1Char('[') + pad(0, "Intro", "/sounds/intro.wav") + QLatin1Char(',') +
                          pad(1, "Horn", "/sounds/horn.wav") + QLatin1Char(',') + pad(2, "Bell", "/sounds/bell.wav") +
                          QLatin1Char(']');
    preferences.setString(SoundPadViewModel::kPadsKey, saved);
    // Only the first padLoad fails; the other two still go out.
    bridge.failNext("padLoad");
    makeLoaded();
    // Events are pumped for 400 ms before the check that the stored text is still exactly the text
    // that was set.
    test::pumpEvents(400);
    EXPECT_EQ(preferences.getString(SoundPadViewModel::kPadsKey), saved);
    EXPECT_EQ(labels()[0], QStringLiteral("Intro"));
    EXPECT_EQ(labels()[1], QStringLiteral("Horn"));
    EXPECT_EQ(labels()[2], QStringLiteral("Bell"));
    const auto loads = bridge.callsOf("padLoad");
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[2].text, QStringLiteral("/sounds/bell.wav"));
    // No copy was attempted, since the pads folder was never created.
    EXPECT_FALSE(QDir(padsFolder()).exists());
}

// A saved pad the host cannot load keeps its label and file, is never played or shown as
// sounding, and is sent again at the next start.
TEST_F(SoundPadLoadTest, APadTheHostCouldNotLoadIsKeptButNeverPlayed)
{
    // The file exists, so only the host's answer keeps this pad from playing.
    const QString file = soundFile(QStringLiteral("broken.wav"));
    preferences.setString(SoundPadViewModel::kPadsKey,
                          QStringLiteral(R"([{"index":0,"label":"Broken","filePath":"%1"}])").arg(file));
    // The host answers false instead of failing the call.
    bridge.answerNext("padLoad", engine::EncodableValue(false));
    makeLoaded();
    EXPECT_EQ(viewModel->state().pads[0].label, QStringLiteral("Broken"));
    EXPECT_EQ(viewModel->state().pads[0].filePath, file);
    // Triggering the refused pad sends nothing to the host.
    test::finish(viewModel->trigger(0));
    EXPECT_TRUE(bridge.callsOf("padTrigger").empty());
    EXPECT_TRUE(viewModel->state().playingIndices.empty());

    viewModel->dispose();
    viewModel.reset();
    bridge.calls.clear();
    // A fresh model reads the same saved pad and sends it again, and this time the default answer
    // lets it play.
    makeLoaded();
    ASSERT_EQ(bridge.callsOf("padLoad").size(), 1u);
    test::finish(viewModel->trigger(0));
    EXPECT_EQ(bridge.callsOf("padTrigger").size(), 1u);
}

TEST_F(SoundPadLoadTest, AFailedCopyLeavesThatPadEmptyAndTheOthersLoad)
{
    SoundPadEnvironment withoutApplause = environment();
    // Only the applause asset read returns nothing; every other key reads the packaged asset.
    withoutApplause.readAsset = [](const QString& key) -> std::optional<QByteArray> {
        if (key.endsWith(QStringLiteral("effect_applause.wav")))
            return std::nullopt;
        return PackagedAssets::read(key);
    };
    viewModel = std::make_unique<SoundPadViewModel>(bridge, preferences, withoutApplause);
    test::finish(viewModel->waitUntilLoaded());
    // Pad 3 (index 2) stays empty, pad 4 still gets its label, and five loads go out.
    EXPECT_FALSE(viewModel->state().pads[2].isLoaded());
    EXPECT_EQ(labels()[3], QStringLiteral("Baby Laugh"));
    EXPECT_EQ(bridge.callsOf("padLoad").size(), 5u);
}

TEST_F(SoundPadLoadTest, FirstStartCopiesTheSoundsOffTheUiThreadWhileItKeepsRunning)
{
    // Each read waits until the UI thread has run after it began (or gives up after 5 s).
    struct Reads {
        std::mutex mutex;
        std::vector<QThread*> threads;
        std::atomic<int> started{0};
        std::atomic<int> released{0};
    };
    // The state is held in a shared_ptr so that reads still running on other threads keep it
    // alive.
    auto reads = std::make_shared<Reads>();
    SoundPadEnvironment slow = environment();
    slow.readAsset = [reads](const QString& key) -> std::optional<QByteArray> {
        {
            std::lock_guard lock(reads->mutex);
            reads->threads.push_back(QThread::currentThread());
        }
        // Each read takes a sequence number and sleeps in 1 ms steps until the test releases that
        // number. A read on the UI thread would block the release loop below, and it would only go
        // on at the 5 s deadline.
        const int mine = ++reads->started;
        QDeadlineTimer deadline(5000);
        while (reads->released.load() < mine && !deadline.hasExpired())
            QThread::msleep(1);
        return PackagedAssets::read(key);
    };
    viewModel = std::make_unique<SoundPadViewModel>(bridge, preferences, slow);
    // Read n is released only after it is seen to start, so the six reads go one at a time while
    // this thread keeps running between them.
    for (int read = 1; read <= 6; ++read) {
        ASSERT_TRUE(test::waitUntil([&]() { return reads->started.load() >= read; }, 10000)) << read;
        reads->released.store(read);
    }
    test::finish(viewModel->waitUntilLoaded());
    EXPECT_EQ(bridge.callsOf("padLoad").size(), 6u);
    EXPECT_EQ(labels()[5], QStringLiteral("Shotgun"));
    std::lock_guard lock(reads->mutex);
    ASSERT_EQ(reads->threads.size(), 6u);
    // None of the six reads ran on the test's own thread.
    for (QThread* thread : reads->threads)
        EXPECT_NE(thread, QThread::currentThread());
}

TEST_F(SoundPadLoadTest, DisposeWritesAPendingSave)
{
    // After makeLoaded, the first-start save is still waiting out its debounce.
    makeLoaded();
    ASSERT_FALSE(preferences.contains(SoundPadViewModel::kPadsKey));
    // dispose writes the pending save at once instead of dropping it.
    viewModel->dispose();
    EXPECT_TRUE(preferences.contains(SoundPadViewModel::kPadsKey));
}

}  // namespace
}  // namespace vlm::app::testing
