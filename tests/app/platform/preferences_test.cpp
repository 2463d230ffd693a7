/*
 * Runs one set of contract tests over every Preferences implementation through gtest value
 * parameters. Each StoreKind gives a factory that opens a store in a directory and a flag saying
 * whether a fresh instance sees earlier writes. SetUp makes a temporary directory and opens the
 * first store. Each test writes through store_ and then reads through reopened(). For a persisting
 * kind, reopened() swaps in a new instance on the same directory, so the reads can only succeed
 * from what reached the file.
 */
#include "platform/json_file_preferences.h"
#include "platform/memory_preferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vlm::app {
namespace {

// What every store promises, checked on each implementation. For the file store the
// values are read back through a second instance, i.e. from the disk.
struct StoreKind {
    const char* name;
    // Receives the temporary directory's path; the memory factory ignores it.
    std::function<std::unique_ptr<Preferences>(const QString& directory)> open;
    // Decides whether reopened() builds a second instance or returns the one already written to.
    bool persists;
};

class PreferencesContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        // Asserting here stops the test before open is handed the path of a directory that could
        // not be created.
        ASSERT_TRUE(directory_.isValid());
        store_ = GetParam().open(directory_.path());
    }

    // The same store, or a fresh one on the same file when the store persists.
    Preferences& reopened()
    {
        if (GetParam().persists) {
            // The new instance is built before the assignment releases the old one, so every later
            // read goes through the fresh instance.
            store_ = GetParam().open(directory_.path());
        }
        return *store_;
    }

    QTemporaryDir directory_;
    std::unique_ptr<Preferences> store_;
};

TEST_P(PreferencesContractTest, StringsAndBoolsRoundTripAndKeepTheirKind)
{
    // Non-ASCII text, an embedded quote and a newline must all come back unchanged, including from
    // the file.
    const QString thai = QStringLiteral("ช่อง RTMP \"quoted\"\nline two");
    EXPECT_TRUE(store_->setString(QStringLiteral("text"), thai));
    // An empty string counts as a stored value: contains is true and getString returns the empty
    // string, not the caller's default.
    EXPECT_TRUE(store_->setString(QStringLiteral("empty"), QString()));
    EXPECT_TRUE(store_->setBool(QStringLiteral("on"), true));
    EXPECT_TRUE(store_->setBool(QStringLiteral("off"), false));
    // A string that spells a bool must not be read as one; the getBool checks below return
    // whichever default is passed.
    EXPECT_TRUE(store_->setString(QStringLiteral("looks like a bool"), QStringLiteral("true")));

    Preferences& store = reopened();
    EXPECT_EQ(store.getString(QStringLiteral("text")), thai);
    EXPECT_TRUE(store.contains(QStringLiteral("empty")));
    EXPECT_EQ(store.getString(QStringLiteral("empty"), QStringLiteral("default")), QString());
    EXPECT_TRUE(store.getBool(QStringLiteral("on")));
    // Passing true as the default shows that false is really stored and is not a fallback.
    EXPECT_FALSE(store.getBool(QStringLiteral("off"), true));
    // A value of the other kind reads as the caller's default.
    EXPECT_EQ(store.getString(QStringLiteral("on"), QStringLiteral("default")), QStringLiteral("default"));
    EXPECT_FALSE(store.getBool(QStringLiteral("looks like a bool"), false));
    EXPECT_TRUE(store.getBool(QStringLiteral("looks like a bool"), true));
    EXPECT_FALSE(store.contains(QStringLiteral("missing")));
    EXPECT_EQ(store.getString(QStringLiteral("missing"), QStringLiteral("fallback")), QStringLiteral("fallback"));
}

TEST_P(PreferencesContractTest, RemoveAndOverwriteAreKept)
{
    store_->setString(QStringLiteral("key"), QStringLiteral("one"));
    store_->setBool(QStringLiteral("flag"), true);
    // Overwriting with the other kind replaces the value, so reading "key" as a string afterwards
    // yields the default.
    EXPECT_TRUE(store_->setBool(QStringLiteral("key"), true));
    EXPECT_TRUE(store_->remove(QStringLiteral("flag")));
    // Removing a key that was never set still reports success.
    EXPECT_TRUE(store_->remove(QStringLiteral("never set")));

    Preferences& store = reopened();
    EXPECT_TRUE(store.getBool(QStringLiteral("key")));
    EXPECT_EQ(store.getString(QStringLiteral("key"), QStringLiteral("default")), QStringLiteral("default"));
    EXPECT_FALSE(store.contains(QStringLiteral("flag")));
    // With a default of true, a true result shows "flag" is gone rather than stored as false.
    EXPECT_TRUE(store.getBool(QStringLiteral("flag"), true));
}

// The last lambda names each generated test after StoreKind::name, for example the suffix Memory
// or JsonFile.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesContractTest,
    ::testing::Values(
        StoreKind{"Memory", [](const QString&) { return std::make_unique<MemoryPreferences>(); }, false},
        StoreKind{"JsonFile",
                  [](const QString& directory) { return std::make_unique<JsonFilePreferences>(directory); }, true}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlm::app
