#pragma once

#include "models/broadcast_channel.h"
#include "models/channel_runtime.h"
#include "models/config_hint.h"
#include "views/widgets/popup_menu.h"

#include <QFrame>
#include <QPointer>
#include <QVariantAnimation>

class QLabel;
class QToolButton;

namespace vlm::app {

class ChannelStatusDot;
class ElidedLabel;
class ToggleSwitch;

// What one row of the channel list shows.
struct ChannelRowValues {
    BroadcastChannel channel;
    ChannelRuntime runtime;
    bool isActive = false;
    // The problem the channel's settings have now, if any.
    ConfigHintPointer hint;
};

// One channel of the list: its status dot, name and status line, the enable switch and a
// menu to start or stop, rename or delete it. A click elsewhere on the row selects it.
class ChannelRow : public QFrame {
    Q_OBJECT
public:
    explicit ChannelRow(const QString& channelId, QWidget* parent = nullptr);

    const QString& channelId() const { return _channelId; }
    void setValues(const ChannelRowValues& values);

    // The label of the start/stop entry, or empty when the row offers none (it has a hint).
    static QString startStopLabel(const ChannelRowValues& values);

    ChannelStatusDot* dot() const { return _dot; }
    ToggleSwitch* enableSwitch() const { return _switch; }
    QToolButton* menuButton() const { return _menuButton; }
    // The menu while it is open.
    PopupMenu* menu() const { return _menu; }
    QString statusText() const;
    QString nameText() const;

signals:
    void selectRequested(const QString& channelId);
    void toggleEnabledRequested(const QString& channelId);
    void startStopRequested(const QString& channelId);
    void renameRequested(const QString& channelId);
    void deleteRequested(const QString& channelId);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The line under the name; the stream key and any user:password of the URL are masked.
    static QString _statusLabel(const ChannelRowValues& values);
    void _openMenu();

    QString _channelId;
    ChannelRowValues _values;
    ChannelStatusDot* _dot = nullptr;
    ElidedLabel* _name = nullptr;
    QLabel* _pencil = nullptr;
    ElidedLabel* _status = nullptr;
    ToggleSwitch* _switch = nullptr;
    QToolButton* _menuButton = nullptr;
    QPointer<PopupMenu> _menu;
    QVariantAnimation _tint;
};

}  // namespace vlm::app
