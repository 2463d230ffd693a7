#pragma once

#include <QString>

#include <string>

namespace vlm::app {

// A text from elsewhere (a name heard on the network) set inside a line of ours, its direction
// kept to itself: a right-to-left name neither takes the line's punctuation nor reorders the
// names after it. A text without right-to-left characters comes back as it is.
QString isolatedText(const QString& text);
QString isolatedText(const std::string& text);

}  // namespace vlm::app
