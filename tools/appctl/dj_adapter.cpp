// "dj": the two decks of DJ mode.
#include "view_model_adapters.h"

#include "viewmodels/dj/dj_view_model.h"

namespace vlm::appctl {

namespace {

using app::DjViewModel;

// A deck with no track reports "track" as null. Cue points are listed in the order the deck stores
// them.
Json deckJson(const app::DeckState& deck)
{
    Json cues = Json::array();
    for (const auto& cue : deck.cuePoints)
        cues.push_back(cue.toJson());
    return {
        {"track", deck.track ? deck.track->toJson() : Json(nullptr)},
        {"isPlaying", deck.isPlaying},
        {"speed", deck.speed},
        {"pitchSemitones", deck.pitchSemitones},
        {"volume", deck.volume},
        {"filter", deck.filter},
        {"bpm", deck.bpm},
        {"cuePoints", cues},
        {"positionSec", deck.positionSec},
        {"durationSec", deck.durationSec},
    };
}

Json djStateJson(const app::DjVmState& state)
{
    // unplayableFile is converted from its optional text to a string, or to null when unset.
    return {
        {"deckA", deckJson(state.deckA)},
        {"deckB", deckJson(state.deckB)},
        {"crossfade", state.crossfade},
        {"activeDeck", state.activeDeck},
        {"tapPulse", state.tapPulse},
        {"unplayableFile", state.unplayableFile ? Json(state.unplayableFile->toStdString()) : Json(nullptr)},
    };
}

// The cue of a deck with the given id.
app::CuePoint cueOf(const DjViewModel& vm, const QString& deck, const QString& id)
{
    // Searches the named deck's cue list linearly and returns the first cue whose id matches. An
    // unknown id throws, so jumpToCue is only reached with a cue that really exists.
    for (const auto& cue : vm.state().deck(deck).cuePoints) {
        if (cue.id == id)
            return cue;
    }
    throw OperationError("deck " + deck.toStdString() + " has no cue " + id.toStdString());
}

// Exposes DjViewModel as the "dj" adapter. Most deck operations are awaited view model tasks,
// while plain setters go through the sync wrapper.
class DjAdapter final : public ViewModelAdapterOf<DjViewModel> {
public:
    std::string name() const override { return "dj"; }

    void attach(app::ProviderContainer& providers) override
    {
        auto& vm = _readViewModel(providers);
        using Args = OperationArguments;
        // Wraps a void view model call so it fits addSyncOperation, answering null after the call
        // returns.
        const auto sync = [this](const std::string& name, std::function<void(const Args&)> call) {
            addSyncOperation(name, [call](const Args& arguments) {
                call(arguments);
                return Json(nullptr);
            });
        };
        // The track argument is converted with audioTrackFrom before the awaited load.
        addAwaitedOperation("loadDeck", [&vm](const Args& a) {
            return vm.loadDeck(a.text("deck"), audioTrackFrom(a.value("track")));
        });
        addAwaitedOperation("togglePlay", [&vm](const Args& a) { return vm.togglePlay(a.text("deck")); });
        addAwaitedOperation("seek", [&vm](const Args& a) { return vm.seek(a.text("deck"), a.real("seconds")); });
        // The only sync operation that answers with a value, the deck's estimated position, rather
        // than null.
        addSyncOperation("estimatedPosition", [&vm](const Args& a) { return Json(vm.estimatedPosition(a.text("deck"))); });
        addAwaitedOperation("setSpeed", [&vm](const Args& a) { return vm.setSpeed(a.text("deck"), a.real("speed")); });
        addAwaitedOperation("setPitch", [&vm](const Args& a) {
            return vm.setPitch(a.text("deck"), a.real("semitones"));
        });
        addAwaitedOperation("setFilter", [&vm](const Args& a) {
            return vm.setFilter(a.text("deck"), a.real("value"));
        });
        addAwaitedOperation("resetFilter", [&vm](const Args& a) { return vm.resetFilter(a.text("deck")); });
        sync("setBpm", [&vm](const Args& a) { vm.setBpm(a.text("deck"), a.real("bpm")); });
        sync("resetBpm", [&vm](const Args& a) { vm.resetBpm(a.text("deck")); });
        sync("tapTempo", [&vm](const Args& a) { vm.tapTempo(a.text("deck")); });
        addAwaitedOperation("syncActiveDeck", [&vm](const Args&) { return vm.syncActiveDeck(); });
        sync("setActiveDeck", [&vm](const Args& a) { vm.setActiveDeck(static_cast<int>(a.integer("index"))); });
        addAwaitedOperation("setCrossfade", [&vm](const Args& a) { return vm.setCrossfade(a.real("value")); });
        sync("addCueAt", [&vm](const Args& a) { vm.addCueAt(a.text("deck"), a.real("seconds")); });
        sync("removeCue", [&vm](const Args& a) { vm.removeCue(a.text("deck"), a.text("id")); });
        addAwaitedOperation("jumpToCue", [&vm](const Args& a) {
            // The deck name is read once and used both for the cue lookup and for the jump, so
            // both refer to the same deck.
            const QString deck = a.text("deck");
            return vm.jumpToCue(deck, cueOf(vm, deck, a.text("id")));
        });
        sync("clearUnplayableFile", [&vm](const Args&) { vm.clearUnplayableFile(); });
    }

    // Serialises the whole view model state in one call, both decks included.
    Json state() const override { return djStateJson(_viewModel->state()); }
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeDjAdapter()
{
    return std::make_unique<DjAdapter>();
}

}  // namespace vlm::appctl
