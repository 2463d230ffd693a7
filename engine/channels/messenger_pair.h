#pragma once

#include "binary_messenger.h"

#include <QObject>

#include <map>
#include <memory>

namespace vlm::engine {

// The two ends of the in-process channel layer: the host's and the application's. What
// one end sends reaches the other end's handler for that channel name.
class MessengerPair : public QObject {
    Q_OBJECT
public:
    explicit MessengerPair(QObject* parent = nullptr);
    ~MessengerPair() override;

    BinaryMessenger& host();
    BinaryMessenger& app();

private:
    class Endpoint;

    std::unique_ptr<Endpoint> _host;
    std::unique_ptr<Endpoint> _app;
};

}  // namespace vlm::engine
