#pragma once

#include "views/widgets/card_style.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace vlm::app {

// Paints the blurred shadows of one card. It is a sibling stacked under the card, larger
// than the card by the shadows' reach, and ignores the mouse.
class CardShadow : public QWidget {
public:
    explicit CardShadow(QWidget* parent);
    ~CardShadow() override;

    // Places the shadows around a card with this geometry (in the parent's coordinates).
    void follow(const QRect& cardGeometry, qreal radius, const std::vector<BoxShadow>& shadows);

    // How far the shadows reach beyond the card on any side.
    static int reach(const std::vector<BoxShadow>& shadows);
    // The blur of a shape with this blur radius, as a Gaussian's standard deviation.
    static qreal sigmaFor(qreal blurRadius);
    // The largest card a shadow is rendered for; a larger one repeats its middle lines.
    static QSize renderedCardSize(qreal radius, const BoxShadow& shadow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layer {
        BoxShadow shadow;
        QImage image;
    };
    static QImage _render(const QSize& cardSize, qreal radius, const BoxShadow& shadow);

    QSize _cardSize;
    qreal _radius = 0;
    int _reach = 0;
    // Rendered once per change: cards repaint often (meters), the shadow rarely changes. A tall
    // card's is rendered as for a small one: its cost does not grow with the card.
    std::vector<Layer> _layers;
};

}  // namespace vlm::app
