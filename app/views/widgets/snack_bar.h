#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace vlm::app {

// A message bar along the bottom of a host widget, with an optional action. Showing one
// removes the host's current ones. One with an action stays until the action is used or
// another replaces it; one without goes after a few seconds.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kPlainDurationMs = 4000;

    // The new bar is owned by host; an empty actionLabel means no action.
    static SnackBar* show(QWidget* host, const QString& text, const QString& actionLabel = {},
                          std::function<void()> onAction = {});
    static void removeAll(QWidget* host);

    QString text() const;
    QPushButton* actionButton() const { return _action; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* host, const QString& text, const QString& actionLabel, std::function<void()> onAction);
    void _place();

    QLabel* _label = nullptr;
    QPushButton* _action = nullptr;
    std::function<void()> _onAction;
};

}  // namespace vlm::app
