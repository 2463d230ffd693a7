#pragma once

#include "util/provider_container.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace vlm::app {

class AppLocalizations;

// The recorder on its own, pushed from the role choice: an app bar with a back control over
// the recordings screen. Leaving it returns to the role choice; it sets no role.
class RecorderPage : public QWidget {
    Q_OBJECT
public:
    RecorderPage(ProviderContainer& providers, const AppLocalizations& localizations, QWidget* parent = nullptr);

    QLabel* title() const;
    QToolButton* backButton() const;

private:
    QLabel* _title = nullptr;
    QToolButton* _back = nullptr;
};

}  // namespace vlm::app
