/*
 * Checks the recording channel's listFiles and delete calls against a prepared recordings folder.
 * The first test lays out regular files with chosen names, sizes and modification times, a
 * directory with a .wav name, and symlinks to a file and a folder outside. It then checks which
 * entries are listed, their order and fields, and that of twelve delete calls only the last,
 * naming a listed recording, removes anything. The second test gives a file a name that is not
 * valid UTF-8. It checks that the listing shows it with replacement characters and an escaped
 * path, and that a separate host can delete it by that path exactly once.
 */
#include "recording_lines.h"
#include "host/recorder/recording_tree.h"
#include "recording_audio.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace vlm::testing {
namespace {

// Only the offsets added to this base matter for ordering. Each listed entry's createdAtMs is
// compared exactly with the modification time set here.
constexpr std::int64_t kBaseMs = 1'700'000'000'000;

TEST(RecordingFiles, ListFilesKeepsAudioFilesNewestFirstAndDeleteStaysInsideTheFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = recordingsFolderOf(home.path());
    // mkpath on this path creates both the recordings folder and a directory named take2.wav, a
    // .wav name that is not a regular file.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/take2.wav")));
    // name, size, age: the listing must hold exactly the first four, newest first.
    struct Entry {
        const char* name;
        int size;
        std::int64_t modifiedMs;
    };
    // Listed: Take.WAV (upper-case extension), b.mp3, .wav (the name is only the extension) and
    // x.tar.ogg. Left out: notes.txt, wav (no dot) and a.wave. By time the order is b.mp3 +9000,
    // x.tar.ogg +5000, Take.WAV +3000, .wav +1000.
    const Entry entries[] = {
        {"Take.WAV", 10, kBaseMs + 3000}, {"b.mp3", 20, kBaseMs + 9000},   {".wav", 30, kBaseMs + 1000},
        {"x.tar.ogg", 40, kBaseMs + 5000}, {"notes.txt", 50, kBaseMs + 9500}, {"wav", 60, kBaseMs + 9600},
        {"a.wave", 70, kBaseMs + 9700},
    };
    for (const Entry& entry : entries) {
        ASSERT_TRUE(makeFile(folder, entry.name, entry.size, entry.modifiedMs)) << entry.name;
    }
    // Bait outside the folder, and ways of pointing at it from inside.
    ASSERT_TRUE(makeFile(home.path(), "victim.wav", 5, kBaseMs));
    // link.wav is not among entries, so the lookup below fails if the listing includes this
    // symlink.
    ASSERT_TRUE(makeLink(home.path() + QStringLiteral("/victim.wav"), folder + QStringLiteral("/link.wav")));
    ASSERT_TRUE(makeLink(home.path(), folder + QStringLiteral("/up")));

    struct Deletion {
        Json args;
        const char* survivor;  // a path below home that must still exist afterwards, or null
    };
    const std::string inside = folder.toStdString();
    const std::string outside = home.path().toStdString();
    // Each deletion but the last aims at something that must survive. These are the outside file
    // by an absolute path, by .. and by a symlinked folder, then the symlink itself, a listed file
    // respelt with ./ or given relatively, a directory, a non-audio file, an empty path, missing
    // args and a non-string path. Only b.mp3 is expected to go.
    const Deletion deletions[] = {
        {{{"filePath", outside + "/victim.wav"}}, "victim.wav"},
        {{{"filePath", inside + "/../victim.wav"}}, "victim.wav"},
        {{{"filePath", inside + "/up/victim.wav"}}, "victim.wav"},
        {{{"filePath", inside + "/link.wav"}}, "Documents/Recordings/link.wav"},
        {{{"filePath", inside + "/./Take.WAV"}}, "Documents/Recordings/Take.WAV"},
        {{{"filePath", "Documents/Recordings/Take.WAV"}}, "Documents/Recordings/Take.WAV"},
        {{{"filePath", inside + "/take2.wav"}}, "Documents/Recordings/take2.wav"},
        {{{"filePath", inside + "/notes.txt"}}, "Documents/Recordings/notes.txt"},
        {{{"filePath", ""}}, nullptr},
        {Json::object(), nullptr},
        {{{"filePath", 7}}, nullptr},
        {{{"filePath", inside + "/b.mp3"}}, nullptr},
    };

    // An empty microphone path makes the host run without a null microphone file, since no audio
    // is recorded here.
    HostctlProcess host(home.path(), QString());
    ASSERT_TRUE(host.isStarted());
    host.send(call("listFiles"));
    for (const Deletion& deletion : deletions) {
        host.send(call("delete", deletion.args));
    }
    host.send(wait(300));
    host.send(call("listFiles"));
    ASSERT_EQ(host.finish(30000), 0) << host.standardError().toStdString();
    const auto& lines = host.lines();

    const Json* before = replyOf(lines, "listFiles", 1);
    ASSERT_NE(before, nullptr);
    std::vector<std::string> names;
    // Every listed entry must match one prepared entry. Its path must be the folder joined with
    // its name, and its size and createdAtMs must equal the prepared values.
    for (const Json& file : (*before)["result"]) {
        names.push_back(file["fileName"]);
        const Entry* entry = std::find_if(std::begin(entries), std::end(entries),
                                          [&file](const Entry& e) { return file["fileName"] == e.name; });
        ASSERT_NE(entry, std::end(entries)) << file.dump();
        EXPECT_EQ(file["filePath"], inside + "/" + entry->name);
        EXPECT_EQ(file["sizeBytes"], entry->size);
        EXPECT_EQ(file["createdAtMs"], entry->modifiedMs);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b.mp3", "x.tar.ogg", "Take.WAV", ".wav"}));

    for (const Deletion& deletion : deletions) {
        if (deletion.survivor != nullptr) {
            EXPECT_TRUE(QFileInfo::exists(home.path() + QLatin1Char('/') + QLatin1String(deletion.survivor)))
                << "removed by " << deletion.args.dump();
        }
    }
    // The last deletion, the only one with no survivor that names an existing listed file, must
    // have removed it.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/b.mp3")));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/victim.wav")).isFile());

    int filesChanged = 0;
    int deleteReplies = 0;
    for (const Json& line : lines) {
        // Each delete call must emit exactly one filesChanged event whether or not it removed
        // anything, as the count below equals the number of deletions.
        filesChanged += line.value("event", "") == "recording" && line["data"] == Json{{"type", "filesChanged"}};
        if (line.value("method", "") == "delete") {
            // Replies are matched to deletions by arrival order. This assertion stops an extra
            // reply from being read as one of the twelve.
            ASSERT_LT(deleteReplies, static_cast<int>(std::size(deletions)));
            // Only the last one, a listed recording, is deleted; every reply says whether it was.
            const bool isListedRecording = deleteReplies + 1 == static_cast<int>(std::size(deletions));
            EXPECT_EQ(line["result"], isListedRecording) << line.dump();
            ++deleteReplies;
        }
    }
    EXPECT_EQ(deleteReplies, static_cast<int>(std::size(deletions)));
    EXPECT_EQ(filesChanged, static_cast<int>(std::size(deletions)));

    const Json* after = replyOf(lines, "listFiles", 2);
    ASSERT_NE(after, nullptr);
    names.clear();
    for (const Json& file : (*after)["result"]) {
        names.push_back(file["fileName"]);
    }
    // The second listing is the first minus b.mp3, with order unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{"x.tar.ogg", "Take.WAV", ".wav"}));
}

TEST(RecordingFiles, ANameThatIsNotUtf8IsListedWithAPathThatDeletesIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = recordingsFolderOf(home.path());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name holds bytes that are not valid UTF-8 and a literal percent sign. Its newer time
    // places it first in the listing.
    ASSERT_TRUE(makeFile(folder, "take\xFF\xFE 50%.wav", 10, kBaseMs + 2000));
    ASSERT_TRUE(makeFile(folder, "take 50%.wav", 10, kBaseMs + 1000));

    HostctlProcess listing(home.path(), QString());
    ASSERT_TRUE(listing.isStarted());
    listing.send(call("listFiles"));
    ASSERT_EQ(listing.finish(30000), 0) << listing.standardError().toStdString();
    const Json* listed = replyOf(listing.lines(), "listFiles", 1);
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ((*listed)["result"].size(), 2u);
    const std::string inside = folder.toStdString();
    const Json& odd = (*listed)["result"][0];
    // fileName shows each invalid byte as U+FFFD. filePath encodes them as %FF and %FE and escapes
    // the literal % as %25, while the valid name below keeps its % unescaped.
    EXPECT_EQ(odd["fileName"], "take\xEF\xBF\xBD\xEF\xBF\xBD 50%.wav");
    EXPECT_EQ(odd["filePath"], inside + "/take%FF%FE 50%25.wav");
    EXPECT_EQ((*listed)["result"][1]["filePath"], inside + "/take 50%.wav");

    // A second host that never listed the folder gets only the escaped path, so that path alone
    // must identify the file.
    HostctlProcess deleting(home.path(), QString());
    ASSERT_TRUE(deleting.isStarted());
    deleting.send(call("delete", {{"filePath", odd["filePath"]}}));
    deleting.send(call("delete", {{"filePath", odd["filePath"]}}));
    deleting.send(call("listFiles"));
    ASSERT_EQ(deleting.finish(30000), 0) << deleting.standardError().toStdString();
    const Json* first = replyOf(deleting.lines(), "delete", 1);
    const Json* second = replyOf(deleting.lines(), "delete", 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ((*first)["result"], true);
    EXPECT_EQ((*second)["result"], false) << "a file that is gone is not deleted twice";
    const Json* after = replyOf(deleting.lines(), "listFiles", 1);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ((*after)["result"].size(), 1u);
    // Only the valid-UTF-8 file remains, so the escaped path deleted the intended file and not its
    // similarly named neighbour.
    EXPECT_EQ((*after)["result"][0]["fileName"], "take 50%.wav");
}

}  // namespace
}  // namespace vlm::testing
