#pragma once

#include "overlay_layer.h"

#include <QPointer>
#include <QWidget>

namespace vlm::app {

// The dimmed backdrop of a dialog or sheet on its window's overlay layer. It covers the
// window, places one panel, keeps the keyboard focus among the panel's controls, and asks to
// be dismissed on Esc, on a click beside the panel, and when the page that opened it goes.
// Esc is for the topmost one only. Once it goes, the focus returns to the control that had it
// when the scrim came, or else to the dialog or sheet that is then on top.
class OverlayScrim : public QWidget {
    Q_OBJECT
public:
    enum class Placement { centred, bottom };

    OverlayScrim(QWidget* context, OverlayLayer::Band band);

    // Reparents panel into the scrim and keeps it placed as its size hint changes.
    void setPanel(QWidget* panel, Placement placement);
    QWidget* panel() const { return _panel; }

    // Hides the scrim and its panel and deletes them on the next turn of the event loop.
    void discard();

    // Esc as its panel hears it: the panel's own handling first, else dismissRequested().
    void escape();
    bool isTopmost() const;

signals:
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _place();
    void _returnFocus();

    QPointer<QWidget> _panel;
    QPointer<QWidget> _opener;
    Placement _placement = Placement::centred;
};

}  // namespace vlm::app
