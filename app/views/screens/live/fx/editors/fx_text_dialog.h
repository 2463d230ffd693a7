#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace vlm::app {

// One line of text for a graphic (the custom slate, the news ticker): a title, a field with a
// hint, "Cancel" and "Apply". Apply and Enter answer with the text exactly as typed; the opener
// trims it.
class FxTextDialog : public ModalDialog {
    Q_OBJECT
public:
    FxTextDialog(const QString& title, const QString& initial, const QString& hint);

    QLineEdit* field() const { return _field; }

    static QCoro::Task<std::optional<QString>> ask(QWidget* context, QString title, QString initial, QString hint);

private:
    QLineEdit* _field = nullptr;
};

}  // namespace vlm::app
