#pragma once

#include "platform/unique_fd.h"

namespace vlm::test {

// A TCP port on 127.0.0.1 held for the life of the object, in one of three behaviours.
class LoopbackPort {
public:
    enum class Behaviour {
        // Connections complete (the kernel queues them; nobody accepts).
        accepts,
        // Connections are refused at once.
        refuses,
        // Connections never complete: the queue is full and new attempts are dropped.
        hangs,
    };

    explicit LoopbackPort(Behaviour behaviour);

    int port() const { return _port; }

private:
    UniqueFd _socket;
    UniqueFd _fillers[4];
    int _port = 0;
};

}  // namespace vlm::test
