#pragma once

#include "coach_steps.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>
#include <optional>
#include <vector>

namespace vlm::app {

class CoachCard;

// The tour over the whole window: it dims everything except a rounded hole around the
// current control, shows the card beside it and takes every click and key press, so
// nothing beneath reacts while it runs. A click anywhere outside the card advances.
class CoachOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHoleMargin = 8;
    static constexpr qreal kHoleRadius = 14;
    static constexpr QRgb kDim = 0xBD000000;

    // Covers `window` from the coach band of its overlay layer; `steps` holds at least one step.
    CoachOverlay(QWidget* window, std::vector<CoachStep> steps, std::function<void()> onFinish);
    ~CoachOverlay() override;

    int index() const;
    int stepCount() const;
    bool isRevealing() const;
    // The spotlight's hole in window coordinates, or none while revealing or when the
    // control is gone.
    std::optional<QRectF> hole() const;
    CoachCard* card() const;

    // Paints the dim with a hole (or without one) over `canvas`.
    static void paintSpotlight(QPainter& painter, const QRectF& canvas, const std::optional<QRectF>& hole);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void _revealCurrent();
    void _next();
    void _refresh();
    void _rebuildCard();
    void _placeCard();

    std::vector<CoachStep> _steps;
    std::function<void()> _onFinish;
    int _index = 0;
    bool _revealing = true;
    // Bumped per step, so a reveal that ends after the step moved on changes nothing.
    int _revealGeneration = 0;
    std::optional<QRectF> _hole;
    QPointer<CoachCard> _card;
    // Each scroll the tour moved, with the value it had before: the tour puts them back.
    std::vector<std::pair<QPointer<QScrollBar>, int>> _foundScrolls;
    // Controls move with layouts the overlay does not see; it follows them.
    QTimer _follow;
};

}  // namespace vlm::app
