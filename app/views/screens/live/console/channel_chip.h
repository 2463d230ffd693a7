#pragma once

#include <QAbstractButton>

#include <optional>

namespace vlm::app {

// One destination on the destinations bar: its name, a broadcast icon when live and a tower
// otherwise, red when live, green when enabled and set up (a server URL and a stream key),
// orange when enabled but not set up. A click asks to toggle the channel.
class ChannelChip : public QAbstractButton {
    Q_OBJECT
public:
    struct Values {
        QString channelId;
        QString name;
        bool isEnabled = false;
        bool isLive = false;
        bool isSetUp = true;

        bool operator==(const Values&) const = default;
    };

    explicit ChannelChip(const Values& values, QWidget* parent = nullptr);

    const Values& values() const { return _values; }
    // The state colour of the icon and border; none for a disabled idle channel.
    std::optional<QColor> stateColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Values _values;
};

}  // namespace vlm::app
