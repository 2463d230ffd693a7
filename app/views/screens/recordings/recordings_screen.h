#pragma once

#include "util/provider_container.h"

#include <QWidget>

namespace vlm::app {

// The recordings screen. It stays an empty page until the recorder screen is built.
class RecordingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit RecordingsScreen(ProviderContainer& providers, QWidget* parent = nullptr);
};

}  // namespace vlm::app
