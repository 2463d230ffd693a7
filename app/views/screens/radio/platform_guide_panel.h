#pragma once

#include "views/screens/radio/live_platform_guide.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace vlm::app {

// A framed panel on how to connect to one live service: its symbol and a title, the help
// text, and a button that copies the service's dashboard link. Under the SERVER URL field it
// follows the typed URL and warns that the service needs video; in the how-to sheet it
// stands for one service, named in its title.
class PlatformGuidePanel : public QFrame {
    Q_OBJECT
public:
    enum class Use { underServerField, howToSheet };

    explicit PlatformGuidePanel(Use use, QWidget* parent = nullptr);

    void setGuide(const LivePlatformGuide& guide);
    const QString& matchWord() const { return _guide.matchWord; }

private:
    Use _use;
    LivePlatformGuide _guide;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _help = nullptr;
    QPushButton* _keyButton = nullptr;
};

}  // namespace vlm::app
