#pragma once

#include "util/provider_container.h"

namespace vlm::app {

// Registers the preferences store and every view model of the studio, reaching the host
// through the process-wide bridges (set the host messenger first).
void provideStudioViewModels(ProviderContainer& providers);

// Creates the view models the studio makes at start, before any screen reads one.
void createStartupViewModels(ProviderContainer& providers);

}  // namespace vlm::app
