/*
 * Tests the JSON file store for preferences. Each set writes the whole object to a new file that
 * replaces preferences.json with owner-only mode; keys the store cannot read are written back, and
 * a failed write is reported while the value stays in memory. When the store is built, it moves
 * aside, under a timestamped name, any file that is not a JSON object, not a regular file, too
 * large or nested too deeply, and then starts from defaults. peek reads string and bool values
 * without moving anything. Loads that could crash or hang run in a forked child, and the folder
 * comes from an override variable or from XDG_CONFIG_HOME.
 */
#include "platform/json_file_preferences.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vlm::app {
namespace {

using test::ScopedEnvironment;

// Returns empty bytes when the file cannot be opened, so a missing file and an empty one read the
// same.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT inside a void helper returns only from this helper, not from the calling test. The
// explicit chmod sets the exact mode, whatever the umask left.
void writeFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Lists the set-aside copies sorted by name, which is how the tests count them.
QStringList setAsideFiles(const QString& directory)
{
    return QDir(directory).entryList({QStringLiteral("preferences.json.unreadable-*")}, QDir::Files, QDir::Name);
}

class JsonFilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString path() const { return directory_.filePath(QStringLiteral("preferences.json")); }

    QTemporaryDir directory_;
};

TEST_F(JsonFilePreferencesTest, WritesAJsonObjectWithOwnerOnlyMode)
{
    // An older file readable by others must not keep its mode.
    writeFile(path(), R"({"old":"value"})", 0644);
    JsonFilePreferences preferences(directory_.path());
    ASSERT_TRUE(preferences.setBool(QStringLiteral("autoReconnect"), true));
    ASSERT_TRUE(preferences.setString(QStringLiteral("name"), QStringLiteral("Main")));

    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    // Only the permission bits are compared: 0600 means read and write for the owner alone, though
    // the file was 0644 before.
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    const nlohmann::json document = nlohmann::json::parse(readAll(path()).toStdString());
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.at("autoReconnect"), true);
    EXPECT_EQ(document.at("name"), "Main");
    // The key already in the file survives both writes.
    EXPECT_EQ(document.at("old"), "value");
}

TEST_F(JsonFilePreferencesTest, ReplacesTheFileInsteadOfRewritingItInPlace)
{
    JsonFilePreferences preferences(directory_.path());
    ASSERT_TRUE(preferences.setString(QStringLiteral("key"), QStringLiteral("first")));
    const QByteArray firstContent = readAll(path());
    // A second name for the first file: an in-place rewrite would change what it shows.
    const QString witness = directory_.filePath(QStringLiteral("witness"));
    // A hard link shares the inode. Rewriting preferences.json in place would change what the
    // witness shows, while replacing the file by rename leaves the witness with the first content.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(witness).constData()), 0);

    ASSERT_TRUE(preferences.setString(QStringLiteral("key"), QStringLiteral("second")));
    EXPECT_EQ(readAll(witness), firstContent);
    EXPECT_EQ(JsonFilePreferences(directory_.path()).getString(QStringLiteral("key")), QStringLiteral("second"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(directory_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("preferences.json"), QStringLiteral("witness")}));
}

TEST_F(JsonFilePreferencesTest, AnUnreadableFileIsSetAsideAndDefaultsAreUsed)
{
    // Each content fails in a different way: truncated JSON, a top-level array or string, an empty
    // file, bytes that are not UTF-8, and an embedded NUL. The explicit length of 10 keeps the
    // bytes after the NUL, where a C string would end.
    const QByteArray unreadable[] = {
        "{\"broadcast.channels\": [",   // cut off
        "[\"not\", \"an\", \"object\"]",
        "\"just a string\"",
        "",
        "{\"name\": \"\xff\xfe\"}",     // not UTF-8
        QByteArray("{\"a\":\0\"b\"}", 10),
    };
    for (const QByteArray& content : unreadable) {
        SCOPED_TRACE(content.toStdString());
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString file = directory.filePath(QStringLiteral("preferences.json"));
        writeFile(file, content);

        JsonFilePreferences preferences(directory.path());
        EXPECT_FALSE(preferences.contains(QStringLiteral("name")));
        // A missing key falls back to the default passed in, here true.
        EXPECT_TRUE(preferences.getBool(QStringLiteral("flag"), true));
        EXPECT_FALSE(QFile::exists(file));
        const QStringList aside = setAsideFiles(directory.path());
        ASSERT_EQ(aside.size(), 1);
        // The name ends in an eight-digit date, a T, a six-digit time and Z for UTC.
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^preferences\.json\.unreadable-\d{8}T\d{6}Z$)"))
                        .match(aside.front())
                        .hasMatch())
            << aside.front().toStdString();
        // setAsidePath gives the full path of the moved copy.
        EXPECT_EQ(preferences.setAsidePath(), directory.filePath(aside.front()));
        EXPECT_EQ(readAll(directory.filePath(aside.front())), content);

        // The studio goes on saving into a fresh file.
        ASSERT_TRUE(preferences.setBool(QStringLiteral("flag"), false));
        EXPECT_FALSE(JsonFilePreferences(directory.path()).getBool(QStringLiteral("flag"), true));
        // Saving afterwards writes a new preferences.json and leaves the set-aside copy untouched.
        EXPECT_EQ(readAll(directory.filePath(aside.front())), content);
    }
}

// Loads the preferences of directory in a child process, so that a crash or a hang fails the
// case instead of the whole program. "exited" when the load returned; otherwise what happened.
std::string loadInChild(const QString& directory)
{
    // fork copies only the calling thread. The child builds the store and leaves through _exit,
    // which skips atexit handlers and does not flush buffered output inherited from the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        const JsonFilePreferences preferences(directory);
        ::_exit(0);
    }
    // Polls up to 100 times, 100 ms apart, for about 10 s in all, without blocking; a child still
    // running after that is killed and then reaped.
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (WIFSIGNALED(status))
                return "ended by signal " + std::to_string(WTERMSIG(status));
            return WEXITSTATUS(status) == 0 ? "exited" : "exit code " + std::to_string(WEXITSTATUS(status));
        }
        ::usleep(100000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return "still loading after 10 s";
}

QByteArray nested(int depth, const QByteArray& inside = "1")
{
    // nested(2) gives [[1]]: depth counts the arrays wrapped around the value.
    return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
}

// The start module reads the saved window place before the store is made: a peek sees the
// string and bool values and leaves an unreadable file where it is, for the store to set it
// aside and tell.
TEST_F(JsonFilePreferencesTest, APeekReadsTheValuesAndLeavesAnUnreadableFileInPlace)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool isReadable;
    };
    // The readable case also holds a number, which peek leaves out, as the test expects. An
    // unreadable file gives no values at all, so getBool returns its default, true.
    const Case cases[] = {
        {"an object", R"({"window.geometry": "normal,1,2,3,4", "flag": false, "count": 3})", true},
        {"cut off", R"({"window.geometry": "normal,1,2,3,4")", false},
        {"not an object", R"(["window.geometry"])", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString file = directory.filePath(QStringLiteral("preferences.json"));
        writeFile(file, row.content);

        const MemoryPreferences values = JsonFilePreferences::peek(directory.path());
        EXPECT_EQ(values.getString(QStringLiteral("window.geometry")),
                  row.isReadable ? QStringLiteral("normal,1,2,3,4") : QString());
        EXPECT_EQ(values.getBool(QStringLiteral("flag"), true), !row.isReadable);
        EXPECT_FALSE(values.contains(QStringLiteral("count")));
        // peek leaves the file byte for byte and sets nothing aside; only the store built
        // afterwards does that, which is why setAsidePath is empty only for the readable file.
        EXPECT_EQ(readAll(file), row.content);
        EXPECT_TRUE(setAsideFiles(directory.path()).isEmpty());
        EXPECT_EQ(JsonFilePreferences(directory.path()).setAsidePath().isEmpty(), row.isReadable);
    }
    // A folder with no preferences file gives an empty peek.
    EXPECT_FALSE(JsonFilePreferences::peek(directory_.path()).contains(QStringLiteral("window.geometry")));
}

TEST_F(JsonFilePreferencesTest, OnlyARegularFileOfBoundedSizeAndDepthIsRead)
{
    struct Case {
        const char* name;
        std::function<void(const QString& file)> make;
    };
    // Builds a case that puts, at the file's path, a symbolic link pointing to target.
    const auto symlinkTo = [](const char* target) {
        return [target](const QString& file) {
            ASSERT_EQ(::symlink(target, QFile::encodeName(file).constData()), 0);
        };
    };
    // The cases are 100000 levels of arrays inside a key or at the top, 300 levels (the store
    // reads 200, so the limit lies between), 16 MiB of text plus the JSON around it, a FIFO, whose
    // open for reading blocks until a writer appears, links to a device that never ends and to one
    // that is always empty, and a folder.
    const Case cases[] = {
        {"deep inside a key", [](const QString& file) { writeFile(file, "{\"a\":" + nested(100000) + "}"); }},
        {"deep at the top", [](const QString& file) { writeFile(file, nested(100000)); }},
        {"nested past the limit", [](const QString& file) { writeFile(file, "{\"a\":" + nested(300) + "}"); }},
        {"over 16 MiB", [](const QString& file) {
             writeFile(file, "{\"a\":\"" + QByteArray(16 * 1024 * 1024, 'x') + "\"}");
         }},
        {"FIFO", [](const QString& file) { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }},
        {"link to /dev/zero", symlinkTo("/dev/zero")},
        {"link to /dev/null", symlinkTo("/dev/null")},
        {"folder", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString file = directory.filePath(QStringLiteral("preferences.json"));
        c.make(file);

        // Each load must return normally within the time limit, whatever sits at the path.
        ASSERT_EQ(loadInChild(directory.path()), "exited");
        struct stat status {};
        // lstat examines the path itself, so a link or FIFO still sitting there would be found.
        EXPECT_NE(::lstat(QFile::encodeName(file).constData(), &status), 0) << "left in place";
        // AllEntries with System is needed so a moved FIFO, link or folder is listed too, not only
        // regular files.
        const QStringList aside =
            QDir(directory.path()).entryList({QStringLiteral("preferences.json.unreadable-*")}, QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1);

        // The studio then starts from defaults and saves into a fresh regular file.
        JsonFilePreferences preferences(directory.path());
        ASSERT_TRUE(preferences.setBool(QStringLiteral("flag"), true));
        // A fresh store reads the value back, so a usable file took the place of what was moved.
        EXPECT_TRUE(JsonFilePreferences(directory.path()).getBool(QStringLiteral("flag")));
    }
}

TEST_F(JsonFilePreferencesTest, ALinkToARegularFileAndModerateNestingAreRead)
{
    const QString target = directory_.filePath(QStringLiteral("elsewhere.json"));
    // Two hundred levels is within the depth limit, and a link that leads to a regular file is
    // read.
    writeFile(target, "{\"name\":\"Main\",\"deep\":" + nested(200) + "}");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path()).constData()), 0);

    JsonFilePreferences preferences(directory_.path());
    EXPECT_EQ(preferences.getString(QStringLiteral("name")), QStringLiteral("Main"));
    EXPECT_TRUE(setAsideFiles(directory_.path()).isEmpty());
    ASSERT_TRUE(preferences.setString(QStringLiteral("name"), QStringLiteral("Backup")));
    const nlohmann::json document = nlohmann::json::parse(readAll(path()).toStdString());
    // The nested value is written back unchanged when a different key is saved.
    EXPECT_EQ(document.at("deep").dump(), nested(200).toStdString());
}

TEST_F(JsonFilePreferencesTest, TheSetAsideCopyIsReadableByItsOwnerOnly)
{
    // The broken file holds a secret-looking key and was 0644; the moved copy must end up 0600.
    writeFile(path(), "{\"streamKey\": \"secret\", broken", 0644);
    JsonFilePreferences preferences(directory_.path());
    const QStringList aside = setAsideFiles(directory_.path());
    ASSERT_EQ(aside.size(), 1);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(directory_.filePath(aside.front())).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(JsonFilePreferencesTest, SetAsideFilesOfTheSameSecondDoNotOverwriteEachOther)
{
    // Two stores built in quick succession can share a timestamp, so the test checks that both
    // copies survive under distinct names.
    writeFile(path(), "first broken");
    JsonFilePreferences first(directory_.path());
    writeFile(path(), "second broken");
    JsonFilePreferences second(directory_.path());

    const QStringList aside = setAsideFiles(directory_.path());
    ASSERT_EQ(aside.size(), 2);
    QList<QByteArray> contents;
    for (const QString& name : aside) {
        contents.append(readAll(directory_.filePath(name)));
    }
    EXPECT_TRUE(contents.contains("first broken"));
    EXPECT_TRUE(contents.contains("second broken"));
}

TEST_F(JsonFilePreferencesTest, ValuesOfAnotherJsonTypeAreIgnoredButKept)
{
    // Numbers, null, arrays and objects are not visible through getString or getBool, but a save
    // writes them back. A bool set on the null key replaces that null.
    writeFile(path(), R"({"name":"Main","live":true,"volume":0.8,"none":null,"list":[1],"map":{"k":1}})");
    JsonFilePreferences preferences(directory_.path());
    EXPECT_TRUE(setAsideFiles(directory_.path()).isEmpty());
    EXPECT_EQ(preferences.getString(QStringLiteral("name")), QStringLiteral("Main"));
    EXPECT_TRUE(preferences.getBool(QStringLiteral("live")));
    for (const char* key : {"volume", "none", "list", "map"}) {
        EXPECT_FALSE(preferences.contains(QString::fromLatin1(key))) << key;
        EXPECT_EQ(preferences.getString(QString::fromLatin1(key), QStringLiteral("default")), QStringLiteral("default"));
        EXPECT_TRUE(preferences.getBool(QString::fromLatin1(key), true)) << key;
    }

    ASSERT_TRUE(preferences.setString(QStringLiteral("name"), QStringLiteral("Backup")));
    ASSERT_TRUE(preferences.setBool(QStringLiteral("none"), false));
    const nlohmann::json document = nlohmann::json::parse(readAll(path()).toStdString());
    EXPECT_EQ(document.at("name"), "Backup");
    EXPECT_EQ(document.at("volume"), 0.8);
    EXPECT_EQ(document.at("list"), nlohmann::json::array({1}));
    EXPECT_EQ(document.at("map"), nlohmann::json({{"k", 1}}));
    EXPECT_EQ(document.at("none"), false);
}

TEST_F(JsonFilePreferencesTest, AFailedWriteIsReportedAndTheValueHoldsForTheSession)
{
    // The folder cannot be created below a regular file, even by root.
    const QString blocker = directory_.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    // The store's folder would lie below a regular file, so it cannot be created and setString
    // returns false; getString still returns the value kept in memory.
    JsonFilePreferences preferences(blocker + QStringLiteral("/velmorant"));
    EXPECT_FALSE(preferences.setString(QStringLiteral("key"), QStringLiteral("value")));
    EXPECT_EQ(preferences.getString(QStringLiteral("key")), QStringLiteral("value"));
}

TEST_F(JsonFilePreferencesTest, TheFolderComesFromTheEnvironment)
{
    {
        // The override variable names the folder as it is. With the override empty,
        // defaultDirectory falls back to XDG_CONFIG_HOME plus an application subfolder.
        ScopedEnvironment configDir("VELMORANT_CONFIG_DIR", directory_.path().toUtf8());
        EXPECT_EQ(JsonFilePreferences::defaultDirectory(), directory_.path());
        JsonFilePreferences preferences;
        ASSERT_TRUE(preferences.setBool(QStringLiteral("flag"), true));
        EXPECT_TRUE(QFile::exists(path()));
    }
    ScopedEnvironment noOverride("VELMORANT_CONFIG_DIR", QByteArray());
    ScopedEnvironment xdg("XDG_CONFIG_HOME", directory_.path().toUtf8());
    EXPECT_EQ(JsonFilePreferences::defaultDirectory(), directory_.path() + QStringLiteral("/velmorant"));
}

}  // namespace
}  // namespace vlm::app
