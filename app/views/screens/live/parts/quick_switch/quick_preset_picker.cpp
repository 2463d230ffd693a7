/*
 * Opens the "Assign camera" modal for one quick slot and returns the row the user picks. It builds
 * the choices from quickPresetChoices. When there are none, it shows a snack and returns nothing.
 * Otherwise it fills a PickerList with a "Clear preset" row followed by one row per choice,
 * marking the row that matches the slot's current node and camera. Each row's callback settles the
 * dialog with its QuickPresetSelection wrapped in a QVariant, and the task then awaits the
 * dialog's answer through awaitAnswer.
 */
#include "views/screens/live/parts/quick_switch/quick_preset_picker.h"

#include "l10n/app_localizations.h"
#include "views/screens/live/parts/pickers/picker_list.h"
#include "views/screens/live/parts/pickers/picker_row.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

constexpr int kQuickPickerWidth = 420;
constexpr int kQuickPickerListHeight = 360;

// Slot ids are compared after trimming, so a stored id with stray spaces still matches its choice;
// an absent id becomes an empty QString.
QString trimmedSlotId(const std::optional<std::string>& id)
{
    return id ? QString::fromStdString(*id).trimmed() : QString();
}

}  // namespace

QCoro::Task<std::optional<QuickPresetSelection>> openQuickPresetPicker(QWidget* context, LocalCameraVmState state,
                                                                       int index)
{
    // This check runs before any dialog is built, so an empty list never opens an empty picker.
    const std::vector<QuickPresetSelection> choices = quickPresetChoices(state);
    if (choices.empty()) {
        SnackMessenger::of(context)->show(SnackMessage::timed(
            nullptr, AppLocalizations::copy(QStringLiteral("No cameras available."), QStringLiteral("ไม่มีกล้อง"))));
        co_return std::nullopt;
    }
    // The current assignment is read only to flag the matching row as current; it does not narrow
    // the choices.
    const LocalCameraQuickPreset slot = state.presetSlot(index);
    const QString currentNode = trimmedSlotId(slot.nodeId);
    const QString currentCamera = trimmedSlotId(slot.cameraId);

    auto* dialog = new ModalDialog(AppLocalizations::copy(QStringLiteral("Assign camera"), QStringLiteral("กำหนดกล้อง")));
    dialog->setObjectName(QStringLiteral("quickPresetPicker"));
    dialog->setFixedWidth(kQuickPickerWidth);
    auto* scroll = new PickerList(dialog);
    QWidget* body = scroll->body();
    QVBoxLayout* list = scroll->rows();
    // The clear row carries a selection with only clear set, so the caller tells it apart from a
    // camera choice by that flag rather than by empty ids.
    QuickPresetSelection clearChoice;
    clearChoice.clear = true;
    auto* clearRow = new PickerRow(GlyphIcon::Kind::clearQueue,
                                   AppLocalizations::copy(QStringLiteral("Clear preset"), QStringLiteral("ล้างค่าตั้ง")), {},
                                   false, [dialog, clearChoice]() { dialog->settle(QVariant::fromValue(clearChoice)); }, body);
    clearRow->setObjectName(QStringLiteral("quickPresetClear"));
    list->addWidget(clearRow);
    for (const QuickPresetSelection& choice : choices) {
        // Both node and camera must match; for example, the same camera id on another node is not
        // marked current.
        const bool isCurrent = QString::fromStdString(choice.nodeId) == currentNode
                               && QString::fromStdString(choice.cameraId) == currentCamera;
        auto* row = new PickerRow(choice.isLocal ? GlyphIcon::Kind::desktop : GlyphIcon::Kind::videocam, choice.cameraName,
                                  choice.nodeLabel, isCurrent,
                                  [dialog, choice]() { dialog->settle(QVariant::fromValue(choice)); }, body);
        // The object name joins node and camera ids so each row can be found on its own, e.g.
        // quickPresetChoice:n1:cam2.
        row->setObjectName(QString::fromStdString("quickPresetChoice:" + choice.nodeId + ":" + choice.cameraId));
        // Remote nodes that are not fresh stay listed but disabled, since isEnabled comes from
        // isNodeFresh in quickPresetChoices.
        row->setEnabled(choice.isEnabled);
        list->addWidget(row);
    }
    scroll->fit(kQuickPickerListHeight);
    dialog->content()->addWidget(scroll);
    QPushButton* cancel = dialog->addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")),
                                            QStringLiteral("quickPresetCancel"));
    // Cancel rejects the dialog instead of settling it, so no selection is handed back from it.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->present(context);
    // The coroutine suspends here until the dialog is answered; state was taken by value, so it
    // stays valid across the suspension.
    co_return co_await awaitAnswer<QuickPresetSelection>(dialog);
}

}  // namespace vlm::app
