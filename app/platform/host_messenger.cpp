/*
 * Keeps one process-wide messenger pointer, null until set; setting again replaces it.
 */
#include "platform/host_messenger.h"

namespace vlm::app {

namespace {
vlm::engine::BinaryMessenger* currentMessenger = nullptr;
}

void setHostMessenger(vlm::engine::BinaryMessenger* messenger)
{
    currentMessenger = messenger;
}

vlm::engine::BinaryMessenger* hostMessenger()
{
    return currentMessenger;
}

}  // namespace vlm::app
