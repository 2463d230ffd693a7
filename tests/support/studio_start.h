#pragma once

#include "views/widgets/nav_destination.h"

#include <QString>

class QWidget;

namespace vlm::test {

// Takes the studio from its start to the Main role's desktop shell as a user does: shows the
// window when it is hidden, waits out the splash, clicks the Main card of the role choice
// and waits for the shell. Returns an empty text on success, else what went wrong.
QString chooseMainRole(QWidget& root, int timeoutMs = 15000);

// Goes to a destination of the shell's navigation as a user does: the handle first when the
// pane is hidden, then the destination's item; waits until its screen has faded in. Gives
// the shown screen (the live console for `live`), or null when it did not show.
QWidget* showDestination(QWidget& root, app::NavId id, int timeoutMs = 5000);

}  // namespace vlm::test
