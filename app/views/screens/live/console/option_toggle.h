#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QLabel;

namespace vlm::app {

class ElidedLabel;
class ToggleSwitch;

// One switch row of the transport rail: icon, one-line label with an optional subtitle, and
// a switch. The switch shows the published value only; a change asks for a flip. A row
// without its action is dimmed and its switch does not react.
class OptionToggle : public QWidget {
    Q_OBJECT
public:
    explicit OptionToggle(const QString& objectName, QWidget* parent = nullptr);

    void setValues(GlyphIcon::Kind icon, const QString& label, bool value, bool isEnabled, const QString& subtitle = {});

    QString label() const;
    QString subtitle() const;
    bool value() const;
    bool isActionEnabled() const { return _isEnabled; }
    ToggleSwitch* switchControl() const { return _switch; }

signals:
    void changed();

private:
    QLabel* _icon = nullptr;
    ElidedLabel* _label = nullptr;
    QLabel* _subtitle = nullptr;
    ToggleSwitch* _switch = nullptr;
    bool _isEnabled = true;
};

}  // namespace vlm::app
