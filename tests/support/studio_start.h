#pragma once

#include <QString>

class QWidget;

namespace vlm::test {

// Takes the studio from its start to the Main role's page as a user does: shows the window
// when it is hidden, waits out the splash, clicks the Main card of the role choice and
// waits for the Main page. Returns an empty text on success, else what went wrong.
QString chooseMainRole(QWidget& root, int timeoutMs = 15000);

}  // namespace vlm::test
