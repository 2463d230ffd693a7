#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

// A published version offered across the top of the shell's page while a broadcast is live,
// so that no dialog covers the console. It lies in the banners band of the window's overlay
// layer over the page's top edge, reserves its height at the top of the page's layout while
// shown, and stays until one of its actions is used.
class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    UpdateBanner(const QString& latestVersion, std::function<void()> onLater, std::function<void()> onUpdate,
                 QWidget* page);

    QLabel* message() const { return _message; }
    QPushButton* laterButton() const { return _later; }
    QPushButton* updateButton() const { return _update; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _dismissThen(const std::function<void()>& action);
    void _place();
    void _reserveTop(int height);

    QLabel* _message = nullptr;
    QPushButton* _later = nullptr;
    QPushButton* _update = nullptr;
    QPointer<QWidget> _page;
    int _reserved = 0;
};

}  // namespace vlm::app
