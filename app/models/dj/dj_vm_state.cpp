#include "models/dj/dj_vm_state.h"

namespace vlm::app {

// "A" selects deck A; any other name selects deck B.
const DeckState& DjVmState::deck(const QString& name) const
{
    return name == QLatin1String("A") ? deckA : deckB;
}

DeckState& DjVmState::deck(const QString& name)
{
    return name == QLatin1String("A") ? deckA : deckB;
}

}  // namespace vlm::app
