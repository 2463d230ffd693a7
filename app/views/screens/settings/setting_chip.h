#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

// A pill with a small icon and a bold one-line label: in the accent colour when active,
// grey otherwise. A chip whose label is only a value ("Enabled") is given a subject, so its
// tooltip and accessible name say what the value is of.
class SettingChip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLabelWidth = 180;

    SettingChip(GlyphIcon::Kind icon, const QString& subject, QWidget* parent = nullptr);

    void setValue(const QString& label, bool active);
    QString label() const;
    bool isActive() const { return _active; }

private:
    GlyphIcon::Kind _iconKind;
    QString _subject;
    QLabel* _icon = nullptr;
    QLabel* _label = nullptr;
    QString _text;
    bool _active = false;
};

}  // namespace vlm::app
