#pragma once

#include "views/screens/live/parts/pickers/source_candidates.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace vlm::app {

// The list of a source picker: camera rows, "Choose image…", and the row that takes away what
// shows. Each row closes the dialog with its SourcePick; "Cancel" closes it with nothing.
class SourcePickerDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Row {
        SourceCandidate candidate;
        bool isChecked = false;
        bool isEnabled = true;
    };
    struct Content {
        QString title;
        QString imageHint;
        std::vector<Row> cameras;
        // The program's picker lists its cameras first, a cell's picker its options first.
        bool camerasFirst = true;
        // "Back to camera" (program) or "Clear this cell" (cell); empty for none.
        QString clearLabel;
        int listMaxHeight = 380;
    };

    explicit SourcePickerDialog(const Content& content);

    // The program's picker for the state.
    static Content programContent(const LocalCameraVmState& state);
    // A layout cell's picker for the state.
    static Content slotContent(const LocalCameraVmState& state, int slotIndex);

private:
    void _addCameraRows(QVBoxLayout* list, const std::vector<Row>& rows);
    void _addOptionRow(QVBoxLayout* list, const QString& objectName, const QString& title, const QString& hint,
                       const QVariant& answer);
};

}  // namespace vlm::app
