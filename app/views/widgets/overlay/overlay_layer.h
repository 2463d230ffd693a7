#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vlm::app {

class OverlayScrim;

// The top layer of a window: scrims, dialogs, sheets, banners, the coach layer and snack bars
// live here, above the shell and outside the app-screen capture. It covers the window and lets
// clicks through wherever none of its children is.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    // Stacking order, lowest first.
    enum class Band { banners, sheets, dialogs, coach, snacks };

    // The layer of widget's window, made on first use.
    static OverlayLayer* of(QWidget* widget);

    // Reparents child into band, above every child of a lower band. Its owner places it; the
    // layer says when its own size changed.
    void add(QWidget* child, Band band);

    // The shown dialog or sheet that stacks highest, or null: the one Esc is for.
    OverlayScrim* topmostScrim() const;

signals:
    void resized(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit OverlayLayer(QWidget* window);
    void _restack();
    void _updateMask();

    struct Entry {
        QPointer<QWidget> child;
        Band band;
    };
    std::vector<Entry> _entries;
};

}  // namespace vlm::app
