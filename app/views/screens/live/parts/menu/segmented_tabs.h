#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace vlm::app {

// A light bar of equal tabs; the selected one is a white box with its icon in the accent
// colour, moved there over 150 ms. A tap on a tab selects it.
class SegmentedTabs : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        GlyphIcon::Kind icon;
        QString label;
    };

    SegmentedTabs(std::vector<Tab> tabs, std::function<void(int)> onSelect, QWidget* parent = nullptr);

    void setSelected(int index);
    int selected() const { return _selected; }
    QRectF tabRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<Tab> _tabs;
    std::function<void(int)> _onSelect;
    int _selected = 0;
    double _highlight = 0;
    QVariantAnimation* _animation = nullptr;
};

}  // namespace vlm::app
