/*
 * Tests ProviderContainer and its debounced view models. provide<T> registers a factory per type,
 * the first read<T> builds the object (a factory may read other types, building them first), and
 * later reads return the same instance. dispose(), also reached through destruction, goes through
 * created objects in reverse creation order, calling dispose() where the type has one and then
 * destroying it, and a throwing dispose doesn't stop the rest. Each misuse case expects
 * std::logic_error. The last two tests show that pending saves reach disk on dispose or
 * flushSaves.
 */
#include "platform/json_file_preferences.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlm::app {
namespace {

using Log = std::vector<std::string>;

// A provider that records its life in a shared log.
template <int Tag>
struct Recorded {
    // The Tag parameter makes First, Second and Third distinct types sharing one body, so each is
    // its own provider.
    Recorded(Log& log, std::string name) : log(log), name(std::move(name)) { log.push_back("create " + this->name); }
    ~Recorded() { log.push_back("destroy " + name); }
    void dispose() { log.push_back("dispose " + name); }
    Log& log;
    std::string name;
};
using First = Recorded<1>;
using Second = Recorded<2>;
using Third = Recorded<3>;

// No dispose() member: destroyed only.
struct Plain {
    // Has no dispose(), so the container can only destroy it.
    explicit Plain(Log& log) : log(log) {}
    ~Plain() { log.push_back("destroy plain"); }
    Log& log;
};

TEST(ProviderContainerTest, CreatesOnFirstReadOnceAndDisposesInReverseCreationOrder)
{
    Log log;
    ProviderContainer container;
    int firstFactoryCalls = 0;
    container.provide<First>([&](ProviderContainer&) {
        ++firstFactoryCalls;
        return std::make_unique<First>(log, "first");
    });
    // Third depends on First: reading it creates First before Third.
    container.provide<Third>([&](ProviderContainer& providers) {
        providers.read<First>();
        return std::make_unique<Third>(log, "third");
    });
    container.provide<Second>([&](ProviderContainer&) { return std::make_unique<Second>(log, "second"); });
    container.provide<Plain>([&](ProviderContainer&) { return std::make_unique<Plain>(log); });
    EXPECT_TRUE(log.empty());

    // Creation follows first reads, not provide order: Second first, then reading Third creates
    // First inside Third's factory.
    Second& second = container.read<Second>();
    container.read<Third>();
    container.read<Plain>();
    EXPECT_EQ(&container.read<Second>(), &second);
    container.read<First>();
    EXPECT_EQ(firstFactoryCalls, 1);
    EXPECT_EQ(log, (Log{"create second", "create first", "create third"}));

    log.clear();
    // Created order was second, first, third, plain, so disposal runs plain, third, first, second.
    container.dispose();
    // Each object is disposed and destroyed before the one created before it is touched.
    EXPECT_EQ(log, (Log{"destroy plain", "dispose third", "destroy third", "dispose first", "destroy first",
                        "dispose second", "destroy second"}));
    // A second dispose touches nothing: the log keeps its 7 entries.
    container.dispose();
    EXPECT_EQ(log.size(), 7u);
}

TEST(ProviderContainerTest, DestructionDisposesWhatWasCreated)
{
    Log log;
    {
        ProviderContainer container;
        container.provide<First>([&](ProviderContainer&) { return std::make_unique<First>(log, "first"); });
        container.provide<Second>([&](ProviderContainer&) { return std::make_unique<Second>(log, "second"); });
        // Second is provided but never read, so it is never created and never disposed.
        container.read<First>();
    }
    EXPECT_EQ(log, (Log{"create first", "dispose first", "destroy first"}));
}

TEST(ProviderContainerTest, MisuseFailsWithAClearError)
{
    Log log;
    ProviderContainer container;
    // Reading a type that was never provided.
    EXPECT_THROW(container.read<First>(), std::logic_error);

    // This factory reads its own type and also returns null.
    container.provide<Second>([](ProviderContainer& providers) {
        providers.read<Second>();
        return std::unique_ptr<Second>();
    });
    EXPECT_THROW(container.read<Second>(), std::logic_error);

    // A factory returning null.
    container.provide<Third>([](ProviderContainer&) { return std::unique_ptr<Third>(); });
    EXPECT_THROW(container.read<Third>(), std::logic_error);

    container.provide<First>([&](ProviderContainer&) { return std::make_unique<First>(log, "first"); });
    container.read<First>();
    // Providing a type again after it has been read.
    EXPECT_THROW(container.provide<First>([&](ProviderContainer&) { return std::make_unique<First>(log, "again"); }),
                 std::logic_error);

    container.dispose();
    // Reading after the container was disposed.
    EXPECT_THROW(container.read<First>(), std::logic_error);
}

struct Failing {
    void dispose() { throw std::runtime_error("disk on fire"); }
};

TEST(ProviderContainerTest, AFailingDisposeDoesNotStopTheOlderOnes)
{
    Log log;
    ProviderContainer container;
    container.provide<First>([&](ProviderContainer&) { return std::make_unique<First>(log, "first"); });
    container.provide<Failing>([](ProviderContainer&) { return std::make_unique<Failing>(); });
    container.read<First>();
    container.read<Failing>();
    // Failing was created last, so it is disposed first; its throw must neither escape nor skip
    // First.
    EXPECT_NO_THROW(container.dispose());
    EXPECT_EQ(log, (Log{"create first", "dispose first", "destroy first"}));
}

struct VolumeState {
    QString volume;
};

// A view model in the studio's usual shape: state changes are saved through a debounce.
class VolumeViewModel : public StateNotifier<VolumeState> {
public:
    explicit VolumeViewModel(Preferences& preferences) : preferences_(preferences) {}

    void setVolume(const QString& volume)
    {
        setState(VolumeState{volume});
        // The save reads state() when it runs, so it writes the latest volume, not the one at
        // scheduling.
        saves_.call([this] { preferences_.setString(QStringLiteral("volume"), state().volume); });
    }

    // Flushes the pending save so it is written before the container destroys this object.
    void dispose() { saves_.flush(); }
    void flushSaves() { saves_.flush(); }

private:
    Preferences& preferences_;
    Debouncer saves_;
};

TEST(ProviderContainerTest, AChangeMadeJustBeforeDisposalIsOnDiskAfterwards)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    ProviderContainer container;
    container.provide<Preferences>(
        [&](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(directory.path()); });
    container.provide<VolumeViewModel>(
        [](ProviderContainer& providers) { return std::make_unique<VolumeViewModel>(providers.read<Preferences>()); });

    container.read<VolumeViewModel>().setVolume(QStringLiteral("0.8"));
    // Still inside the debounce: nothing written yet.
    EXPECT_FALSE(JsonFilePreferences(directory.path()).contains(QStringLiteral("volume")));

    // Preferences was created first, inside the view model's factory, so it outlives the view
    // model's flush during reverse-order disposal.
    container.dispose();
    EXPECT_EQ(JsonFilePreferences(directory.path()).getString(QStringLiteral("volume")), QStringLiteral("0.8"));
}

TEST(ProviderContainerTest, FlushingSavesWritesPendingChangesAndKeepsTheObjectsWorking)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    ProviderContainer container;
    container.provide<Preferences>(
        [&](ProviderContainer&) { return std::make_unique<JsonFilePreferences>(directory.path()); });
    container.provide<VolumeViewModel>(
        [](ProviderContainer& providers) { return std::make_unique<VolumeViewModel>(providers.read<Preferences>()); });
    Log log;
    container.provide<First>([&](ProviderContainer&) { return std::make_unique<First>(log, "first"); });
    container.read<First>();

    VolumeViewModel& volume = container.read<VolumeViewModel>();
    volume.setVolume(QStringLiteral("0.8"));
    // The volume is written without disposing anything.
    container.flushSaves();
    EXPECT_EQ(JsonFilePreferences(directory.path()).getString(QStringLiteral("volume")), QStringLiteral("0.8"));
    EXPECT_FALSE(container.isDisposed());
    // Neither disposed nor destroyed: the studio keeps running until the hand-over quits it.
    EXPECT_EQ(log, (Log{"create first"}));
    // The view model still works after the flush, and dispose writes this later change.
    volume.setVolume(QStringLiteral("0.3"));
    EXPECT_EQ(&container.read<VolumeViewModel>(), &volume);
    container.dispose();
    EXPECT_EQ(JsonFilePreferences(directory.path()).getString(QStringLiteral("volume")), QStringLiteral("0.3"));
}

}  // namespace
}  // namespace vlm::app
