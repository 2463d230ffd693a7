#include "file_picker.h"

#include "views/widgets/widget_texts.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>
#include <qcoro/qcorosignal.h>

#include <array>

namespace vlm::app {

namespace {

constexpr auto kKindCount = static_cast<std::size_t>(FilePicker::Kind::other) + 1;
constexpr char kKindProperty[] = "filePickerKind";

// Within one run only: a new run starts from the kind's own folder again.
std::array<QString, kKindCount>& rememberedFolders()
{
    static std::array<QString, kKindCount> folders;
    return folders;
}

QString& rememberedFolder(FilePicker::Kind kind)
{
    return rememberedFolders()[static_cast<std::size_t>(kind)];
}

QString kindFolder(FilePicker::Kind kind)
{
    switch (kind) {
    case FilePicker::Kind::songs:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case FilePicker::Kind::images:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case FilePicker::Kind::other:
        break;
    }
    return {};
}

}  // namespace

QString FilePicker::startFolder(Kind kind)
{
    for (const QString& folder : {rememberedFolder(kind), kindFolder(kind)}) {
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

void FilePicker::forgetFolders()
{
    rememberedFolders().fill(QString());
}

QFileDialog* FilePicker::open(QWidget* anchor, const Request& request)
{
    QWidget* window = anchor->window();
    // No parent widget: the application's style sheet dresses only what lives in a studio
    // window, and Qt's dialog must keep Qt's own buttons and fields.
    auto* dialog = new QFileDialog();
    dialog->setObjectName(request.objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(request.isMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.nameFilter.isEmpty())
        dialog->setNameFilter(request.nameFilter);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(QFileDialog::Reject, WidgetTexts::cancel());
    dialog->setDirectory(startFolder(request.kind));
    dialog->setProperty(kKindProperty, static_cast<int>(request.kind));
    dialog->setWindowModality(request.isModal ? Qt::WindowModal : Qt::NonModal);
    dialog->winId();
    if (QWindow* parentWindow = window->windowHandle())
        dialog->windowHandle()->setTransientParent(parentWindow);
    dialog->adjustSize();
    dialog->move(window->geometry().center() - dialog->rect().center());
    // Queued: the dialog answers after the anchor's owner has finished going away.
    QObject::connect(anchor, &QObject::destroyed, dialog, &QDialog::reject, Qt::QueuedConnection);
    dialog->show();
    return dialog;
}

QCoro::Task<QStringList> FilePicker::picked(QFileDialog* dialog)
{
    // Not deleted on close: the awaiter resumes through the dialog's own queue and reads it.
    QPointer<QFileDialog> guard(dialog);
    const auto result = co_await qCoro(dialog, &QDialog::finished);
    if (!guard)
        co_return {};
    guard->deleteLater();
    if (result != QDialog::Accepted)
        co_return {};
    QStringList files = guard->selectedFiles();
    files.removeAll(QString());
    if (!files.isEmpty()) {
        const auto kind = static_cast<Kind>(guard->property(kKindProperty).toInt());
        rememberedFolder(kind) = guard->directory().absolutePath();
    }
    co_return files;
}

}  // namespace vlm::app
