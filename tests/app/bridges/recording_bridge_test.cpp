/*
 * Tests RecordingBridge in its two modes. On a FakeHost it turns event-channel payloads into
 * RecordingEvent values or a "BAD_EVENT" item, and forwards start, stop, delete and listFiles as
 * method calls whose replies it reads. Rename works on the recordings folder on disk without
 * calling the host. Built with a null messenger and false, the bridge writes WAV files itself and
 * publishes the same event sequence. The writeFile and contentHash helpers let the rename cases
 * check that bytes were moved or left alone.
 */
#include "bridge_test_support.h"
#include "support/fake_host.h"

#include "platform/recording_bridge.h"
#include "platform/recording_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <variant>

namespace vlm::app {
namespace {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using test::FakeHost;
using test::finish;

using RecordingStreamItem = test::StreamItem<RecordingEvent>;
using RecordingStreamRecorder = test::StreamRecorder<RecordingEvent>;

// Writes content to path, replacing any file there; the QFile closes when it goes out of scope. A
// failed ASSERT here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened. The
// rename test reads that empty value as "no source file".
QByteArray contentHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// root is declared before folder, so root's path exists when folder is initialised, and bridge
// receives that folder. SetUp creates the directory only after the bridge has been constructed
// with its path.
class RecordingBridgeTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.path() + "/Recordings";
    FakeHost host;
    RecordingBridge bridge{&host.appMessenger(), true, folder};

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder)); }
};

TEST_F(RecordingBridgeTest, DecodesEveryEventKindAndKeepsGoingAfterBadPayloads)
{
    struct Case {
        const char* name;
        EncodableValue payload;
        RecordingStreamItem expected;
    };
    // Cases are sent in this order and compared item by item. A malformed payload yields a
    // "BAD_EVENT" item: a state with no flag, seconds given as text, or a bare string. The final
    // good state proves the stream keeps delivering after bad input. Real seconds are truncated,
    // so 7.9 gives 7. Missing levels read as 0.0, an error without a message gets a default text,
    // and an unknown type becomes UnknownRecordingEvent.
    const std::vector<Case> cases = {
        {"state", EncodableMap{{"type", "state"}, {"isRecording", true}}, RecordingEvent(RecordingStateChanged{true})},
        {"state without flag", EncodableMap{{"type", "state"}}, std::string("BAD_EVENT")},
        {"elapsed integer", EncodableMap{{"type", "elapsed"}, {"seconds", std::int32_t{42}}},
         RecordingEvent(RecordingElapsed{42})},
        {"elapsed real truncated", EncodableMap{{"type", "elapsed"}, {"seconds", 7.9}}, RecordingEvent(RecordingElapsed{7})},
        {"elapsed as text", EncodableMap{{"type", "elapsed"}, {"seconds", "7"}}, std::string("BAD_EVENT")},
        {"level without right is 0", EncodableMap{{"type", "level"}, {"left", 0.4}},
         RecordingEvent(RecordingLevelChanged{0.4, 0.0})},
        {"level empty", EncodableMap{{"type", "level"}}, RecordingEvent(RecordingLevelChanged{0.0, 0.0})},
        {"filesChanged", EncodableMap{{"type", "filesChanged"}}, RecordingEvent(RecordingFilesChanged{})},
        {"error without message", EncodableMap{{"type", "error"}}, RecordingEvent(RecordingErrorEvent{"Recording error"})},
        {"error with message", EncodableMap{{"type", "error"}, {"message", "disk full"}},
         RecordingEvent(RecordingErrorEvent{"disk full"})},
        {"unknown", EncodableMap{{"type", "paused"}}, RecordingEvent(UnknownRecordingEvent{})},
        {"string payload", EncodableValue("state"), std::string("BAD_EVENT")},
        {"good after bad", EncodableMap{{"type", "state"}, {"isRecording", false}},
         RecordingEvent(RecordingStateChanged{false})},
    };
    // Subscribing before any event is sent means no item is missed.
    RecordingStreamRecorder recorder(bridge.events());
    for (const auto& item : cases)
        host.sendEvent(RecordingBridge::kEventChannel, item.payload);
    // Events arrive asynchronously, so the check waits until every case has produced one item.
    ASSERT_TRUE(test::waitUntil([&]() { return recorder.items.size() == cases.size(); }));
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(recorder.items[index], cases[index].expected) << cases[index].name;
}

// Replies are taken in order: the first start gets true and the second a null answer, which the
// bridge reads as false. Start and stop carry null arguments, while delete sends a map holding the
// file path.
TEST_F(RecordingBridgeTest, SendsStartStopAndDeleteAndReadsANullStartAsFalse)
{
    host.queueSuccess("start", true);
    host.queueSuccess("start", EncodableValue());
    EXPECT_TRUE(finish(bridge.start()));
    EXPECT_FALSE(finish(bridge.start()));
    EXPECT_TRUE(finish(bridge.stop()).succeeded());
    EXPECT_TRUE(finish(bridge.deleteFile(folder + "/a.wav")).succeeded());

    ASSERT_EQ(host.calls().size(), 4u);
    EXPECT_EQ(host.methodNames(), (std::vector<std::string>{"start", "start", "stop", "delete"}));
    EXPECT_TRUE(host.calls()[0].arguments.isNull());
    EXPECT_TRUE(host.calls()[2].arguments.isNull());
    EXPECT_EQ(host.calls()[3].arguments, EncodableValue(EncodableMap{{"filePath", (folder + "/a.wav").toStdString()}}));
}

// A delete answered false fails the call. The outcome names the method "delete", its message
// contains the file name, and one ChannelFailure is published for it. The accepted delete
// publishes none.
TEST_F(RecordingBridgeTest, ADeleteTheHostDidNotCarryOutIsAFailure)
{
    test::StreamRecorder<ChannelFailure> failures(bridge.callFailures());
    host.queueSuccess("delete", true);
    host.queueSuccess("delete", false);
    EXPECT_TRUE(finish(bridge.deleteFile(folder + "/a.wav")).succeeded());
    const CallOutcome refused = finish(bridge.deleteFile(folder + "/b.wav"));
    ASSERT_FALSE(refused.succeeded());
    EXPECT_EQ(refused.failure->method, "delete");
    EXPECT_NE(refused.failure->message.find("b.wav"), std::string::npos) << refused.failure->message;
    EXPECT_EQ(failures.items.size(), 1u);
}

TEST_F(RecordingBridgeTest, ListFilesKeepsTheHostsOrderAndRejectsAMalformedListingWhole)
{
    // Builds one listing entry from a name plus size and creation values of any encodable type.
    const auto entry = [](const char* name, EncodableValue size, EncodableValue created) {
        return EncodableValue(EncodableMap{{"filePath", std::string("/r/") + name},
                                           {"fileName", name},
                                           {"sizeBytes", std::move(size)},
                                           {"createdAtMs", std::move(created)}});
    };
    // The host's order is kept, new before old. A 64-bit size above the int32 range survives, an
    // int32 creation time is widened, and the real size 44.7 is truncated to 44.
    host.queueSuccess("listFiles", EncodableList{entry("new.wav", std::int64_t{5000000000}, std::int64_t{1700000000000}),
                                                 entry("old.wav", 44.7, std::int32_t{12})});
    // Replies for the later calls. A null listing is simply empty. The next list has one entry
    // lacking its size and time, and the last has an element that is not a map. Each of the last
    // two is rejected whole.
    host.queueSuccess("listFiles", EncodableValue());
    host.queueSuccess("listFiles", EncodableList{entry("ok.wav", std::int32_t{1}, std::int32_t{2}),
                                                 EncodableMap{{"filePath", "/r/x.wav"}, {"fileName", "x.wav"}}});
    host.queueSuccess("listFiles", EncodableList{EncodableValue("not a map")});

    const auto files = finish(bridge.listFiles());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], (RecordedFile{"/r/new.wav", "new.wav", 5000000000, 1700000000000}));
    EXPECT_EQ(files[1], (RecordedFile{"/r/old.wav", "old.wav", 44, 12}));

    // Subscribed after the first listing, so only failures of the three later calls are counted:
    // none for the null reply, and one each for the two malformed listings.
    std::vector<ChannelFailure> failures;
    auto watch = bridge.callFailures().subscribe([&](const ChannelFailure& f) { failures.push_back(f); });
    EXPECT_TRUE(finish(bridge.listFiles()).empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(finish(bridge.listFiles()).empty());
    EXPECT_TRUE(finish(bridge.listFiles()).empty());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].method, "listFiles");
}

TEST_F(RecordingBridgeTest, RenameFollowsTheNameRulesAndNeverOverwrites)
{
    struct Case {
        const char* name;
        QString source;
        QString newName;
        std::optional<QString> expected;
    };
    // outside sits in the root, beside the folder rather than in it.
    const QString original = folder + "/a.wav";
    const QString outside = root.path() + "/outside.wav";
    // The new name is trimmed and gets the source's extension appended, even when it holds dots of
    // its own; a change of letter case alone is allowed. Refused: names ending in a dot or holding
    // ?, a slash, a backslash or a control character; reserved device names, also before a dot as
    // in "Com1.take"; empty or blank names; a taken name; and a missing source or one outside the
    // folder. ".hidden" counts as having no extension, so the result has none.
    const std::vector<Case> cases = {
        {"trimmed", original, "  b  ", folder + "/b.wav"},
        {"same name", original, "a", original},
        {"own dots kept", original, "take.2", folder + "/take.2.wav"},
        {"case differs", original, "A", folder + "/A.wav"},
        {"trailing dot", original, "b.", std::nullopt},
        {"question mark", original, "b?c", std::nullopt},
        {"slash", original, "sub/b", std::nullopt},
        {"backslash", original, "sub\\b", std::nullopt},
        {"control character", original, QString("b") + QChar(0x01), std::nullopt},
        {"reserved", original, "con", std::nullopt},
        {"reserved stem", original, "Com1.take", std::nullopt},
        {"empty", original, "", std::nullopt},
        {"blank", original, "   ", std::nullopt},
        {"taken", original, "other", std::nullopt},
        {"missing file", folder + "/missing.wav", "b", std::nullopt},
        {"outside the folder", outside, "b", std::nullopt},
        {"leading dot has no extension", folder + "/.hidden", "shown", folder + "/shown"},
    };
    for (const auto& item : cases) {
        // The folder is rebuilt for each case, so an earlier successful rename cannot change the
        // files a later case sees.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(original, "alpha");
        writeFile(folder + "/other.wav", "other");
        writeFile(folder + "/.hidden", "hidden");
        writeFile(outside, "outside");
        // Hashes are taken before the rename. sourceHash is empty for the missing-file case, which
        // skips the unchanged check below.
        const QByteArray sourceHash = contentHash(item.source);
        const QByteArray otherHash = contentHash(folder + "/other.wav");

        const auto result = bridge.rename(item.source, item.newName);
        EXPECT_EQ(result, item.expected) << item.name;
        // other.wav must keep its bytes in every case, which shows a rename onto a taken name
        // never overwrites it.
        EXPECT_EQ(contentHash(folder + "/other.wav"), otherHash) << item.name;
        // A real move leaves no source and puts the source's bytes at the new path. The same-name
        // case returns the source itself, so it is checked as unchanged instead.
        if (item.expected && *item.expected != item.source) {
            EXPECT_FALSE(QFileInfo::exists(item.source)) << item.name;
            EXPECT_EQ(contentHash(*item.expected), sourceHash) << item.name;
        } else if (!sourceHash.isEmpty()) {
            EXPECT_EQ(contentHash(item.source), sourceHash) << item.name;
        }
    }
    // Rename works on disk alone and sends nothing to the host.
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(RecordingBridgeTest, RenameRefusesSymbolicLinksInTheFolder)
{
    writeFile(root.path() + "/target.wav", "target");
    // The link lies inside the folder but points outside it. The rename is refused and the link is
    // left as it was.
    ASSERT_TRUE(QFile::link(root.path() + "/target.wav", folder + "/link.wav"));
    EXPECT_EQ(bridge.rename(folder + "/link.wav", "b"), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder + "/link.wav").isSymLink());
}

// The first name in a given second has no suffix. Once that file exists the next name gets _2, and
// with that taken too, _3.
TEST(RecordingFilesNames, SameSecondRecordingsGetANumberedName)
{
    QTemporaryDir folder;
    const QDateTime time(QDate(2025, 3, 7), QTime(9, 15, 2));
    EXPECT_EQ(RecordingFiles::timestampFileName(time), "velmorant_20250307_091502.wav");
    const QString first = RecordingFiles::unusedRecordingPath(folder.path(), time);
    EXPECT_EQ(first, folder.path() + "/velmorant_20250307_091502.wav");
    writeFile(first, "one");
    EXPECT_EQ(RecordingFiles::unusedRecordingPath(folder.path(), time), folder.path() + "/velmorant_20250307_091502_2.wav");
    writeFile(folder.path() + "/velmorant_20250307_091502_2.wav", "two");
    EXPECT_EQ(RecordingFiles::unusedRecordingPath(folder.path(), time), folder.path() + "/velmorant_20250307_091502_3.wav");
}

// The folder is nested two levels under root and is not created here. The recording test relies on
// the bridge creating it on start.
class RecordingFallbackTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString folder = root.path() + "/Documents/Recordings";
    RecordingBridge bridge{nullptr, false, folder};
};

TEST_F(RecordingFallbackTest, RecordsAWavFileWithTheSameEventsAsTheHost)
{
    // Two starts produce only two items: the state change carrying the path being written, and an
    // elapsed of zero. The second start adds nothing but still returns true.
    RecordingStreamRecorder recorder(bridge.events());
    EXPECT_TRUE(finish(bridge.start()));
    EXPECT_TRUE(finish(bridge.start()));
    ASSERT_EQ(recorder.items.size(), 2u);
    const auto* started = std::get_if<RecordingEvent>(&recorder.items[0]);
    ASSERT_NE(started, nullptr);
    ASSERT_NE(started->as<RecordingStateChanged>(), nullptr);
    EXPECT_TRUE(started->as<RecordingStateChanged>()->isRecording);
    const std::optional<std::string> writingPath = started->as<RecordingStateChanged>()->filePath;
    EXPECT_EQ(recorder.items[1], RecordingStreamItem(RecordingEvent(RecordingElapsed{0})));

    // Stopping publishes, in this order, recording off, both levels back to 0.0, and a
    // files-changed notice.
    EXPECT_TRUE(finish(bridge.stop()).succeeded());
    ASSERT_EQ(recorder.items.size(), 5u);
    EXPECT_EQ(recorder.items[2], RecordingStreamItem(RecordingEvent(RecordingStateChanged{false})));
    EXPECT_EQ(recorder.items[3], RecordingStreamItem(RecordingEvent(RecordingLevelChanged{0.0, 0.0})));
    EXPECT_EQ(recorder.items[4], RecordingStreamItem(RecordingEvent(RecordingFilesChanged{})));

    // A non-WAV file in the folder is left out of the listing.
    writeFile(folder + "/notes.txt", "not audio");
    const auto files = finish(bridge.listFiles());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(writingPath, files[0].filePath);
    EXPECT_TRUE(QString::fromStdString(files[0].fileName).startsWith("velmorant_"));
    // 44 bytes is a WAV header with no samples, with RIFF at offset 0 and WAVE at offset 8.
    EXPECT_EQ(files[0].sizeBytes, 44);
    QFile wav(QString::fromStdString(files[0].filePath));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray header = wav.readAll();
    EXPECT_TRUE(header.startsWith("RIFF"));
    EXPECT_EQ(header.mid(8, 4), "WAVE");
}

// A path outside the folder is refused and kept, and the recording inside is removed. Each of the
// two deletes publishes one event, the refused one included.
TEST_F(RecordingFallbackTest, DeletesOnlyRecordingsAndAlwaysReportsTheListChanged)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inside = folder + "/take.wav";
    const QString outside = root.path() + "/keep.wav";
    writeFile(inside, "take");
    writeFile(outside, "keep");
    RecordingStreamRecorder recorder(bridge.events());

    EXPECT_FALSE(finish(bridge.deleteFile(outside)).succeeded());
    EXPECT_TRUE(finish(bridge.deleteFile(inside)).succeeded());
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_EQ(recorder.items.size(), 2u);
}

// While recording, the file being written is already listed, and both delete and rename refuse it.
// After the stop the same file can be renamed to kept.wav and then deleted.
TEST_F(RecordingFallbackTest, TheFileBeingRecordedIsNeitherDeletedNorRenamedUntilTheStop)
{
    EXPECT_TRUE(finish(bridge.start()));
    const auto files = finish(bridge.listFiles());
    ASSERT_EQ(files.size(), 1u);
    const QString writing = QString::fromStdString(files[0].filePath);
    EXPECT_FALSE(finish(bridge.deleteFile(writing)).succeeded());
    EXPECT_EQ(bridge.rename(writing, "kept"), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(writing));

    EXPECT_TRUE(finish(bridge.stop()).succeeded());
    EXPECT_EQ(bridge.rename(writing, "kept"), std::optional<QString>(folder + "/kept.wav"));
    EXPECT_TRUE(finish(bridge.deleteFile(folder + "/kept.wav")).succeeded());
    EXPECT_FALSE(QFileInfo::exists(folder + "/kept.wav"));
}

}  // namespace
}  // namespace vlm::app
