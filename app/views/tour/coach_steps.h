#pragma once

#include <QString>

#include <vector>

namespace vlm::app {

// One stop of the first-run tour: the named control it points at and its texts, picked in
// the active language when the card is made.
struct CoachStep {
    QString target;
    QString (*title)() = nullptr;
    QString (*body)() = nullptr;
};

// The four stops, in order: the menu handle, the cameras, going live, the toolbar.
const std::vector<CoachStep>& coachSteps();

QString coachSkipText();
QString coachNextText();
QString coachGotItText();

}  // namespace vlm::app
