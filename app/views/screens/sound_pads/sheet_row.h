#pragma once

#include "views/widgets/glyph_icon.h"

#include <QFrame>

namespace vlm::app {

// One choice in a pads sheet: an icon, a title and an optional second line; a click chooses it.
class SheetRow : public QFrame {
    Q_OBJECT
public:
    SheetRow(GlyphIcon::Kind icon, QRgb iconColor, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QString title() const { return _title; }

signals:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString _title;
};

// The small grey bar at the top of a sheet.
QWidget* sheetHandle(QWidget* parent);

}  // namespace vlm::app
