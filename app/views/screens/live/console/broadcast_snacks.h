#pragma once

#include "models/broadcast_vm_state.h"

#include <QString>

#include <functional>

class QWidget;

namespace vlm::app {

class BroadcastViewModel;

// What a change of the broadcast state tells the user, the first that applies: a new
// configuration hint, more channels live, a first reconnect, or a channel newly in error.
struct BroadcastSnack {
    enum class Kind { none, hint, live, reconnecting, error };
    Kind kind = Kind::none;
    // Secrets masked; the hint's title and the first line of its message.
    QString text;
    ConfigHintPointer hint;

    // previous is null for the first state seen.
    static BroadcastSnack of(const BroadcastVmState* previous, const BroadcastVmState& next);
};

// Where a snack stands and where its hint leads: the bar stays above keepAbove (the console's
// toolbar), and a hint mended in a channel's stream settings offers openSetup as its action.
struct BroadcastSnackPlace {
    QWidget* keepAbove = nullptr;
    std::function<void()> openSetup;
};

// Shows the snack on context's window in place of the one on screen; a hint's stays until
// dismissed or its action is used, and however it goes its hint is cleared.
void showBroadcastSnack(QWidget* context, const BroadcastSnack& snack, BroadcastViewModel& broadcast,
                        const BroadcastSnackPlace& place);

}  // namespace vlm::app
