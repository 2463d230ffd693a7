#pragma once

#include "channels/messenger_pair.h"
#include "module_context.h"

#include <QLibrary>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace vlm::engine {

struct EngineSettings {
    // Folder of the application module, "data" beside the executable.
    QString dataFolder;
    std::vector<std::string> arguments;

    QString modulePath() const;
};

// Holds the channel layer and the application module's root view.
class ViewController {
public:
    // Loads the module and asks it for its root view; on failure returns null and says why.
    static std::unique_ptr<ViewController> create(const EngineSettings& settings, QWidget* parent, QString* error,
                                                  const WindowStart& windowStart = {});
    ~ViewController();

    // The host's side of the channels.
    BinaryMessenger& messenger() { return _messengers->host(); }
    QWidget* view() const { return _view; }

private:
    ViewController() = default;

    std::unique_ptr<MessengerPair> _messengers;
    std::unique_ptr<QLibrary> _module;
    QPointer<QWidget> _view;
};

}  // namespace vlm::engine
