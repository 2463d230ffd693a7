#include "show_local_camera_manager.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/modal_dialog.h"

#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kDialogMinWindowWidth = 840;

QString camerasTitle()
{
    return AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง"));
}

QLabel* standInNote()
{
    auto* note = new QLabel(AppLocalizations::copy(QStringLiteral("The camera manager is not built yet."),
                                                   QStringLiteral("ตัวจัดการกล้องยังไม่พร้อมใช้งาน")));
    note->setObjectName(QStringLiteral("localCameraManager"));
    note->setWordWrap(true);
    return note;
}

}  // namespace

void showLocalCameraManager(QWidget* context)
{
    QWidget* window = context->window();
    if (window->width() >= kDialogMinWindowWidth) {
        auto* dialog = new ModalDialog(camerasTitle());
        dialog->setObjectName(QStringLiteral("localCameraManagerDialog"));
        dialog->content()->addWidget(standInNote());
        QObject::connect(dialog->addAction(ButtonKind::text,
                                           AppLocalizations::copy(QStringLiteral("Close"), QStringLiteral("ปิด")),
                                           QStringLiteral("localCameraManagerClose")),
                         &QPushButton::clicked, dialog, &QDialog::reject);
        dialog->present(window);
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 0, 4, 4);
    auto* title = new QLabel(camerasTitle(), content);
    title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    column->addWidget(title);
    column->addWidget(standInNote());
    new BottomSheet(window, content);
}

}  // namespace vlm::app
