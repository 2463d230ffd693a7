#pragma once

#include <QWidget>

namespace vlm::app {

class PlaylistScreen;
class ProviderContainer;

// A full page over a window: an app bar titled "Playlist" whose back button closes the
// page, and the playlist screen under it.
class PlaylistPage : public QWidget {
    Q_OBJECT
public:
    PlaylistPage(ProviderContainer& providers, QWidget* window);

    PlaylistScreen* screen() const { return _screen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlaylistScreen* _screen = nullptr;
};

}  // namespace vlm::app
