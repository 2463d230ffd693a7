/*
 * Builds the add or edit camera form in a grid. The name, source type, one shared address row,
 * resolution and frame rate are each filled from the given camera, or from defaults for a new one.
 * The source type decides, through _showKind, whether the address row shows the stream URL field
 * or the device id field; both keep their text. Enter in any line edit and the "OK" action both go
 * through submit, which checks the name and settles the dialog with a CameraDialogResult. ask
 * presents the dialog, focuses the name and awaits that answer.
 */
#include "camera_source_dialog.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Every line edit in the form shares this minimum height, so fields and the combo box line up at
// 40 px.
QLineEdit* cameraTextField(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setMinimumHeight(40);
    return field;
}

}  // namespace

CameraSourceDialog::CameraSourceDialog(const std::optional<LocalCameraSource>& camera)
    : ModalDialog(camera ? LocalCameraTexts::editCamera() : LocalCameraTexts::addCamera())
{
    setObjectName(QStringLiteral("cameraSourceDialog"));
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(4);
    content()->addLayout(form);

    form->addWidget(ViewStyle::caption(LocalCameraTexts::cameraName(), this), 0, 0, 1, 2);
    _name = cameraTextField(camera ? QString::fromStdString(camera->name) : QString(), QStringLiteral("cameraName"), this);
    form->addWidget(_name, 1, 0, 1, 2);
    // The error label stays hidden and empty until submit meets a blank name.
    _nameError = ViewStyle::label(QString(), QStringLiteral("cameraNameError"), this,
                                  QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kLive)));
    _nameError->setFont(AppTheme::font(TextRole::bodySmall));
    _nameError->hide();
    form->addWidget(_nameError, 2, 0, 1, 2);
    // textEdited fires only on the user's typing, not on setText, so any keystroke in the name
    // clears a shown error.
    connect(_name, &QLineEdit::textEdited, this, [this]() { _nameError->hide(); });

    form->addWidget(ViewStyle::caption(LocalCameraTexts::sourceType(), this), 3, 0, 1, 2);
    _kind = new QComboBox(this);
    _kind->setObjectName(QStringLiteral("sourceType"));
    _kind->setMinimumHeight(40);
    // Each item stores its enum value as an int; kind() casts the current item's data back.
    _kind->addItem(LocalCameraTexts::externalStream(), static_cast<int>(LocalCameraSourceKind::externalStream));
    _kind->addItem(LocalCameraTexts::deviceCamera(), static_cast<int>(LocalCameraSourceKind::deviceCamera));
    // Index 1 is the device camera because it is added second; anything else, including a new
    // camera, starts as an external stream.
    _kind->setCurrentIndex(camera && camera->kind == LocalCameraSourceKind::deviceCamera ? 1 : 0);
    form->addWidget(_kind, 4, 0, 1, 2);

    // The caption starts empty; _showKind fills it to match the kind.
    _addressLabel = ViewStyle::caption(QString(), this);
    form->addWidget(_addressLabel, 5, 0, 1, 2);
    _url = cameraTextField(camera ? QString::fromStdString(camera->streamUrl) : QString(), QStringLiteral("streamUrl"), this);
    _url->setPlaceholderText(LocalCameraTexts::streamUrlHint());
    form->addWidget(_url, 6, 0, 1, 2);
    _deviceId = cameraTextField(camera ? QString::fromStdString(camera->deviceId) : QString(), QStringLiteral("deviceId"), this);
    _deviceId->setPlaceholderText(LocalCameraTexts::defaultCameraHint());
    // The device id field takes the same grid cell as the stream field; _showKind keeps exactly
    // one of them visible.
    form->addWidget(_deviceId, 6, 0, 1, 2);

    form->addWidget(ViewStyle::caption(LocalCameraTexts::resolution(), this), 7, 0);
    form->addWidget(ViewStyle::caption(LocalCameraTexts::fps(), this), 7, 1);
    // A new camera starts at "1080p" and "30"; an edited one shows its stored values, with its fps
    // written as a number.
    _resolution = cameraTextField(camera ? QString::fromStdString(camera->resolution) : QStringLiteral("1080p"),
                            QStringLiteral("resolution"), this);
    form->addWidget(_resolution, 8, 0);
    _fps = cameraTextField(camera ? QString::number(camera->fps) : QStringLiteral("30"), QStringLiteral("fps"), this);
    // This is only an input method hint; the field still holds free text, which
    // CameraDialogResult::parsedFps turns into a number later.
    _fps->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addWidget(_fps, 8, 1);

    // Enter in any field is "OK", as the filled action is.
    for (QLineEdit* field : {_name, _url, _deviceId, _resolution, _fps})
        connect(field, &QLineEdit::returnPressed, this, &CameraSourceDialog::submit);
    connect(_kind, &QComboBox::currentIndexChanged, this, &CameraSourceDialog::_showKind);
    // Called once here so the caption and the visible field match the preselected kind before the
    // first change signal.
    _showKind();
    connect(addAction(ButtonKind::text, LocalCameraTexts::cancel(), QStringLiteral("cameraDialogCancel")),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(addAction(ButtonKind::filled, LocalCameraTexts::ok(), QStringLiteral("cameraDialogOk")),
            &QPushButton::clicked, this, &CameraSourceDialog::submit);
}

QCoro::Task<std::optional<CameraDialogResult>> CameraSourceDialog::ask(QWidget* context,
                                                                       std::optional<LocalCameraSource> camera)
{
    auto* dialog = new CameraSourceDialog(camera);
    dialog->present(context);
    dialog->nameField()->setFocus();
    // Named before it is awaited: the compiler destroys temporaries of an awaited call twice.
    QCoro::Task<std::optional<CameraDialogResult>> answering = awaitAnswer<CameraDialogResult>(dialog);
    co_return co_await answering;
}

LocalCameraSourceKind CameraSourceDialog::kind() const
{
    return static_cast<LocalCameraSourceKind>(_kind->currentData().toInt());
}

void CameraSourceDialog::submit()
{
    // Only the name is trimmed for the check and the answer; a name of spaces alone counts as
    // blank.
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        _nameError->setText(LocalCameraTexts::enterCameraName());
        _nameError->show();
        // Focus returns to the name so the user can fix it; the dialog stays open because nothing
        // is settled.
        _name->setFocus();
        return;
    }
    settle(QVariant::fromValue(CameraDialogResult{
        .name = name,
        .streamUrl = _url->text(),
        .resolution = _resolution->text(),
        .fps = _fps->text(),
        .kind = kind(),
        .deviceId = _deviceId->text(),
    }));
}

void CameraSourceDialog::_showKind()
{
    // Switching hides a field but keeps its text, so changing the kind back restores what was
    // typed.
    const bool isDevice = kind() == LocalCameraSourceKind::deviceCamera;
    _addressLabel->setText(isDevice ? LocalCameraTexts::deviceId() : LocalCameraTexts::streamUrl());
    _url->setVisible(!isDevice);
    _deviceId->setVisible(isDevice);
}

}  // namespace vlm::app
