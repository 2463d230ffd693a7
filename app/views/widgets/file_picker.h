#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace vlm::app {

// Every file pick of the studio: Qt's own file dialog (never a desktop portal, which may be
// missing), drawn in Qt's own look, opening in the folder that fits what is picked.
class FilePicker {
public:
    enum class Kind { songs, images, other };

    struct Request {
        Kind kind = Kind::other;
        QString title{};
        QString nameFilter{};
        QString objectName{};
        bool isMultiple = false;
        // A modal pick blocks its window; the decks' pick leaves the window working.
        bool isModal = true;
    };

    // Opens the dialog over anchor's window. It is a window of its own, outside the studio's
    // style sheet scope, and it closes with nothing picked when anchor goes away.
    static QFileDialog* open(QWidget* anchor, const Request& request);

    // The files picked in dialog once it closes; empty when it was cancelled. Remembers the
    // folder of a pick for the next dialog of the same kind in this run, and deletes the
    // dialog: every dialog open() gives must be awaited here.
    static QCoro::Task<QStringList> picked(QFileDialog* dialog);

    // Where a dialog of kind opens: the folder last picked from in this run, else the
    // kind's own folder (Music, Pictures) when it exists, else home.
    static QString startFolder(Kind kind);

    // Forgets the folders remembered in this run.
    static void forgetFolders();
};

}  // namespace vlm::app
