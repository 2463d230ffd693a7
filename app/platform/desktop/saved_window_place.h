#pragma once

class QWidget;

namespace vlm::app {

class Preferences;

// Puts a top-level window where the studio saved it, clamped onto the screens there are now;
// nothing when no usable place was saved. Whether it put the window somewhere.
bool restoreSavedWindowPlace(QWidget* window, const Preferences& preferences);

}  // namespace vlm::app
