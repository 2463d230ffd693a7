#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vlm::app {

// The colour a message is drawn in: the dark neutral bar, or the studio's red, orange and green.
enum class SnackTone { neutral, error, warning, success };

// One message for a window's SnackMessenger.
struct SnackMessage {
    static constexpr int kStandardDurationMs = 4000;

    QString text;
    SnackTone tone = SnackTone::neutral;
    // An empty label means no action. The action runs at most once and closes the message.
    QString actionLabel;
    std::function<void()> onAction;
    // A kept message stays until its action is used, it is dismissed or something removes it;
    // any other goes after durationMs on screen.
    bool isKept = false;
    int durationMs = kStandardDurationMs;
    // Runs once however the message goes (timed out, dismissed, replaced, removed, its action
    // used), except with its owner or its window.
    std::function<void()> onClosed;
    // The message goes with its owner, silently: the callbacks of a page never outlive it.
    QPointer<QObject> owner;
    // While shown, the bar stands above this widget of the same window (a page's own toolbar)
    // rather than over it.
    QPointer<QWidget> keepAbove;

    // A message that goes after the standard time; owner may be null.
    static SnackMessage timed(QObject* owner, const QString& text, SnackTone tone = SnackTone::neutral)
    {
        SnackMessage message;
        message.owner = owner;
        message.text = text;
        message.tone = tone;
        return message;
    }

    // A message that stays until its action is used or it is dismissed or removed.
    static SnackMessage kept(QObject* owner, const QString& text, const QString& actionLabel,
                             std::function<void()> onAction, SnackTone tone = SnackTone::neutral)
    {
        SnackMessage message = timed(owner, text, tone);
        message.actionLabel = actionLabel;
        message.onAction = std::move(onAction);
        message.isKept = true;
        return message;
    }
};

}  // namespace vlm::app
