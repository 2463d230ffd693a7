#pragma once

#include "views/widgets/glyph_icon.h"

#include <QAbstractButton>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace vlm::app {

class ToggleSwitch;

// The sheet's switch: green track when on. change receives the new value; the switch keeps
// showing value until the sheet is built with another.
ToggleSwitch* fxSwitch(const std::function<void(bool)>& change, bool value);

// A small rounded action chip, icon before label. Without an action it is disabled. A label
// wider than a chip's is cut with "…" and told whole at the head of the tooltip.
QPushButton* actionSquare(const QString& label, std::function<void()> action,
                          std::optional<GlyphIcon::Kind> icon = std::nullopt, const QString& tooltip = {});

// Small controls left to right, 8 px apart, wrapping 4 px apart, indented to the rows' text.
QWidget* fxSubRow(const std::vector<QWidget*>& controls);

// One entry of a popup chip's menu.
struct FxMenuItem {
    QString label;
    std::function<void()> choose;
    bool isEnabled = true;
    bool isCurrent = false;
};

// A chip that opens a menu of 48 px items: a small leading icon, its label cut at 150 px
// followed by a grey drop-down arrow, and a tooltip (led by the whole label when it is cut).
// With marksCurrent, the current item carries an accent check before its text. A locked chip
// shows its notice instead.
class FxChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kLabelMaxWidth = 150;
    static constexpr int kMenuItemHeight = 48;

    FxChip(GlyphIcon::Kind icon, const QColor& iconColor, const QString& label, const QString& tooltip,
           std::vector<FxMenuItem> items, bool marksCurrent, QWidget* parent = nullptr);

    // A tap shows notice as a tooltip and opens no menu.
    void lock(const QString& notice);
    // Menu items in a large font (the emoji).
    void setLargeItems(bool isLarge) { _hasLargeItems = isLarge; }
    bool isLocked() const { return !_lockNotice.isEmpty(); }
    QString label() const { return _label; }
    QString shownLabel() const;
    // The menu while it is open.
    QMenu* menu() const { return _menu; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _open();

    GlyphIcon::Kind _icon;
    QColor _iconColor;
    QString _label;
    std::vector<FxMenuItem> _items;
    bool _marksCurrent = false;
    bool _hasLargeItems = false;
    QString _lockNotice;
    QMenu* _menu = nullptr;
};

}  // namespace vlm::app
