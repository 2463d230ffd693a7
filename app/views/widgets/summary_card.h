#pragma once

#include "views/widgets/glyph_icon.h"
#include "views/widgets/status_pill.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vlm::app {

// The content of a screen's summary card at the top of its page: a bold title (a symbol before
// it when given), caption lines under it, and status pills beside the title or in a wrapping
// row under it. The page frames it in a CardStyle, whose shadow needs the page's room.
class SummaryCard : public QWidget {
    Q_OBJECT
public:
    enum class PillPlace { beside, below };

    SummaryCard(const QString& title, std::optional<GlyphIcon::Kind> icon, PillPlace place,
                QWidget* parent = nullptr);

protected:
    QLabel* addLine(const QString& objectName);
    StatusPill* addPill(const QString& objectName);

private:
    QVBoxLayout* _texts = nullptr;
    QWidget* _pillParent = nullptr;
    QLayout* _pills = nullptr;
};

}  // namespace vlm::app
