#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// A pill with a small icon and a bold one-line label: in the accent colour when active,
// grey otherwise.
class SettingChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLabelWidth = 180;

    SettingChip(GlyphIcon::Kind icon, QWidget* parent = nullptr);

    void setValue(const QString& label, bool active);
    QString label() const;
    bool isActive() const { return _active; }

private:
    GlyphIcon::Kind _iconKind;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QString _text;
    bool _active = false;
};

}  // namespace vlm::app
