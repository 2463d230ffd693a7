#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// A white card with an icon in a colour, a bold title and a small grey body.
class NoticeCard : public QWidget {
    Q_OBJECT
public:
    explicit NoticeCard(QWidget* parent = nullptr);

    void setContent(GlyphIcon::Kind icon, QRgb color, const QString& title, const QString& body);
    QString title() const;

private:
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _body = nullptr;
};

}  // namespace vlm::app
