/*
 * Builds the source picker dialog from a Content value. programContent and slotContent turn
 * view-model state into rows and labels, and the constructor lays them into a PickerList in the
 * order Content asks for. Each camera or option row captures a SourcePick and settles the dialog
 * with it when tapped, while Cancel rejects. The dialog changes no state itself; the caller
 * applies the pick.
 */
#include "views/screens/live/parts/pickers/source_picker_dialog.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/multiview/can_control.h"
#include "views/screens/live/parts/pickers/source_pick.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/live/parts/pickers/picker_list.h"
#include "views/screens/live/parts/pickers/picker_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

constexpr int kSourcePickerWidth = 420;
QString candidateName(const LocalCameraSource& camera)
{
    return QString::fromStdString(camera.name);
}

}  // namespace

SourcePickerDialog::SourcePickerDialog(const Content& content) : ModalDialog(content.title)
{
    setObjectName(QStringLiteral("sourcePickerDialog"));
    setFixedWidth(kSourcePickerWidth);
    auto* scroll = new PickerList(this);
    scroll->setObjectName(QStringLiteral("sourcePickerList"));
    QWidget* body = scroll->body();
    QVBoxLayout* list = scroll->rows();

    // Separates the camera rows from the option rows. With no cameras there is nothing to
    // separate, so no line is drawn.
    const auto addDivider = [&]() {
        if (content.cameras.empty())
            return;
        auto* divider = new QFrame(body);
        divider->setObjectName(QStringLiteral("sourcePickerDivider"));
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOutline)));
        list->addWidget(divider);
    };
    const QString chooseImage = AppLocalizations::copy(QStringLiteral("Choose image…"), QStringLiteral("เลือกรูปภาพ…"));
    // Prebuilt answers: these carry no ids, so the caller goes by the flag alone.
    SourcePick imagePick;
    imagePick.pickImage = true;
    SourcePick clearPick;
    clearPick.clear = true;
    // Program pickers (camerasFirst by default) show cameras, divider, then options; cell pickers
    // reverse that. The clear row appears only when clearLabel is set.
    if (content.camerasFirst) {
        _addCameraRows(list, content.cameras);
        addDivider();
        _addOptionRow(list, QStringLiteral("pickerChooseImage"), chooseImage, content.imageHint,
                      QVariant::fromValue(imagePick));
        if (!content.clearLabel.isEmpty())
            _addOptionRow(list, QStringLiteral("pickerClear"), content.clearLabel, {}, QVariant::fromValue(clearPick));
    } else {
        _addOptionRow(list, QStringLiteral("pickerChooseImage"), chooseImage, content.imageHint,
                      QVariant::fromValue(imagePick));
        if (!content.clearLabel.isEmpty())
            _addOptionRow(list, QStringLiteral("pickerClear"), content.clearLabel, {}, QVariant::fromValue(clearPick));
        addDivider();
        _addCameraRows(list, content.cameras);
    }
    // fit runs after every row is added, since it measures the filled body to set the list's
    // minimum height.
    scroll->fit(content.listMaxHeight);
    this->content()->addWidget(scroll);
    QPushButton* cancel = addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")),
                                    QStringLiteral("pickerCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rows are parented to the layout's owner widget, the list body.
void SourcePickerDialog::_addCameraRows(QVBoxLayout* list, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SourcePick pick;
        pick.nodeId = row.candidate.node.id;
        pick.cameraId = row.candidate.camera.id;
        const GlyphIcon::Kind icon = row.candidate.camera.kind == LocalCameraSourceKind::deviceCamera
                                         ? GlyphIcon::Kind::videocam
                                         : GlyphIcon::Kind::broadcast;
        // Camera name as title, node name as hint. The lambda captures pick by value, so each row
        // settles with its own ids.
        auto* widget = new PickerRow(icon, candidateName(row.candidate.camera), QString::fromStdString(row.candidate.node.name),
                                     row.isChecked, [this, pick]() { settle(QVariant::fromValue(pick)); },
                                     list->parentWidget());
        widget->setObjectName(QStringLiteral("pickerCamera:%1:%2")
                                  .arg(QString::fromStdString(row.candidate.node.id),
                                       QString::fromStdString(row.candidate.camera.id)));
        widget->setEnabled(row.isEnabled);
        list->addWidget(widget);
    }
}

void SourcePickerDialog::_addOptionRow(QVBoxLayout* list, const QString& objectName, const QString& title,
                                       const QString& hint, const QVariant& answer)
{
    // The icon is chosen by object name: the clear row reuses the camera glyph, any other option
    // gets a folder.
    const GlyphIcon::Kind icon = objectName == QLatin1String("pickerClear") ? GlyphIcon::Kind::videocam
                                                                              : GlyphIcon::Kind::folder;
    auto* widget = new PickerRow(icon, title, hint, false, [this, answer]() { settle(answer); }, list->parentWidget());
    widget->setObjectName(objectName);
    list->addWidget(widget);
}

SourcePickerDialog::Content SourcePickerDialog::programContent(const LocalCameraVmState& state)
{
    Content content;
    content.title = AppLocalizations::copy(QStringLiteral("Program source"), QStringLiteral("แหล่งภาพออกอากาศ"));
    content.imageHint = AppLocalizations::copy(QStringLiteral("Show a still picture instead of a camera"),
                                               QStringLiteral("แสดงรูปนิ่งแทนกล้อง"));
    // With a picture on program no camera row is checked, and the clear row offers to go back to
    // the camera.
    const bool hasImage = !state.programFx.programImagePath.empty();
    const std::optional<LocalCameraSource> programCamera = state.programCamera();
    // sourceCandidates returns a fresh vector, so candidates can be moved into rows.
    for (SourceCandidate& candidate : sourceCandidates(state)) {
        Row row;
        // Both ids must match: with program node n1 and camera c2, only the row for n1/c2 is
        // checked.
        row.isChecked = !hasImage && state.programNodeId == candidate.node.id && programCamera
                        && programCamera->id == candidate.camera.id;
        // A row that could only fail would leave the operator guessing: it shows, dimmed.
        row.isEnabled = canControl(state, candidate.node) && candidate.camera.canProduceVideo();
        row.candidate = std::move(candidate);
        content.cameras.push_back(std::move(row));
    }
    if (hasImage)
        content.clearLabel = AppLocalizations::copy(QStringLiteral("Back to camera"), QStringLiteral("กลับไปใช้กล้อง"));
    return content;
}

SourcePickerDialog::Content SourcePickerDialog::slotContent(const LocalCameraVmState& state, int slotIndex)
{
    Content content;
    content.title = AppLocalizations::copy(QStringLiteral("Pick a source"), QStringLiteral("เลือกแหล่งภาพ"));
    content.imageHint = AppLocalizations::copy(QStringLiteral("Show a still picture instead of a camera"),
                                               QStringLiteral("แสดงรูปนิ่งแทนกล้องในช่องนี้"));
    // Cell pickers list options first and cap the list at 360 against the default 380.
    content.camerasFirst = false;
    content.listMaxHeight = 360;
    const std::optional<ProgramLayoutSlot> slot = state.programLayoutSlot(slotIndex);
    const std::optional<LocalCameraSource> slotCamera = state.layoutSlotCamera(slotIndex);
    const std::optional<LocalCameraNode> slotNode = state.layoutSlotNode(slotIndex);
    // A cell shows something when it has a resolved camera or a stored picture path; only then is
    // Clear offered.
    const bool showsSomething = slotCamera.has_value() || (slot && !slot->imagePath.empty());
    if (showsSomething)
        content.clearLabel = AppLocalizations::copy(QStringLiteral("Clear this cell"), QStringLiteral("ล้างช่องนี้"));
    for (SourceCandidate& candidate : sourceCandidates(state)) {
        Row row;
        // Cell rows keep isEnabled at true, unlike the program picker's rows.
        row.isChecked = slotNode && slotCamera && slotNode->id == candidate.node.id && slotCamera->id == candidate.camera.id;
        row.candidate = std::move(candidate);
        content.cameras.push_back(std::move(row));
    }
    return content;
}

}  // namespace vlm::app
