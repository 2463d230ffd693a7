#pragma once

#include "views/widgets/overlay/snack_message.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace vlm::app {

// The floating bar that shows one SnackMessage, drawn in its tone: rounded, kept 16 pixels
// from the sides and 12 from the bottom of the area it is placed in. A click on the bar
// outside its action dismisses it.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSideMargin = 16;
    static constexpr int kBottomMargin = 12;
    static constexpr int kMaxWidth = 640;

    explicit SnackBar(const SnackMessage& message, QWidget* parent = nullptr);

    QString text() const;
    SnackTone tone() const { return _tone; }
    // Null when the message has no action.
    QPushButton* actionButton() const { return _action; }

    // Centres the bar along the bottom of an area of that size.
    void place(const QSize& area);

signals:
    void actionTriggered();
    void dismissRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SnackTone _tone;
    QLabel* _label = nullptr;
    QPushButton* _action = nullptr;
};

}  // namespace vlm::app
