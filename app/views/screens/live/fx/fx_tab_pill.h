#pragma once

#include "views/widgets/glyph_icon.h"

#include <QAbstractButton>

namespace vlm::app {

// One pill of the Effects sheet's tab row. The selected one is filled with the accent; the On
// pill carries its count in a small circle, every other pill a dot while its count is above 0.
class FxTabPill : public QAbstractButton {
    Q_OBJECT
public:
    FxTabPill(GlyphIcon::Kind icon, const QString& label, int count, bool showCount, bool isSelected,
              QWidget* parent = nullptr);

    bool isSelected() const { return _isSelected; }
    bool showsCountBadge() const { return _showCount && _count > 0; }
    bool showsDot() const { return !_showCount && _count > 0; }
    int count() const { return _count; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _badgeText() const;

    GlyphIcon::Kind _icon;
    int _count = 0;
    bool _showCount = false;
    bool _isSelected = false;
};

// The header's small accent text on a lightly tinted rounded background ("2 on").
class FxCountPill : public QWidget {
    Q_OBJECT
public:
    explicit FxCountPill(const QString& label, QWidget* parent = nullptr);

    QString label() const { return _label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
};

}  // namespace vlm::app
