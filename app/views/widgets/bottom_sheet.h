#pragma once

#include <QWidget>

namespace vlm::app {

// A modal sheet that rises from the bottom of a host widget: a dimmed scrim over the host
// and a panel with rounded top corners holding one content widget. A click on the scrim or
// Escape closes it; close() ends it too. It never runs an event loop of its own: it emits
// closed() and deletes itself.
class BottomSheet : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of content.
    BottomSheet(QWidget* host, QWidget* content);

    QWidget* panel() const { return _panel; }

    // Closes the sheet and deletes it later.
    void dismiss();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _place();

    QWidget* _panel = nullptr;
    bool _dismissed = false;
};

}  // namespace vlm::app
