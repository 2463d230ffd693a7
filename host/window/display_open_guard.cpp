/*
 * A temporary Qt message handler holds back non-fatal messages and exits with code 1 on a fatal
 * platform-plugin message. On destruction it restores the earlier handler and replays the held
 * messages in order.
 */
#include "display_open_guard.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vlm {

namespace {

// The logging context holds only pointers, so its strings are copied here to outlive the call.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// A message handler is a plain function: its state has to live outside any object.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void holdOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Matched by substring. std::_Exit runs no destructors or atexit handlers, so any held
    // messages are lost.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fputs("velmorant: cannot open a display (is DISPLAY set to a running X server?)\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Other fatal messages go straight to the earlier handler rather than being held.
    if (type == QtFatalMsg) {
        previousHandler(type, context, text);
        return;
    }
    heldMessages.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                            QByteArray(context.category), text});
}

}  // namespace

DisplayOpenGuard::DisplayOpenGuard()
{
    previousHandler = qInstallMessageHandler(holdOrExit);
}

DisplayOpenGuard::~DisplayOpenGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : heldMessages) {
        // Empty strings become null pointers again, so a context that had none replays as none.
        const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                         message.function.isEmpty() ? nullptr : message.function.constData(),
                                         message.category.isEmpty() ? nullptr : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

}  // namespace vlm
