#pragma once

#include "views/widgets/glyph_icon.h"

#include <QWidget>

class QAction;
class QLabel;

namespace vlm::app {

class SyncedLineEdit;

// A field of the stream editor: a small bold spaced label above a filled, rounded field in a
// monospaced face with an icon at its start and an optional button at its end.
class LabeledField : public QWidget {
    Q_OBJECT
public:
    LabeledField(const QString& label, const QString& hint, GlyphIcon::Kind icon, QWidget* parent = nullptr);

    SyncedLineEdit* field() const { return _field; }
    QLabel* label() const { return _label; }
    // Adds the button at the end of the field.
    QAction* addTrailingAction(const QIcon& icon, const QString& toolTip);

private:
    QLabel* _label = nullptr;
    SyncedLineEdit* _field = nullptr;
};

}  // namespace vlm::app
