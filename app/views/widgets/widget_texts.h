#pragma once

#include <QString>

namespace vlm::app {

// The texts of the shared widgets' own buttons, in the active language.
class WidgetTexts {
public:
    static QString cancel();
    static QString ok();
    // The search field's clear button.
    static QString reset();
    // A pushed page's back button.
    static QString back();
};

}  // namespace vlm::app
