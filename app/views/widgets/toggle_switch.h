#pragma once

#include <QAbstractButton>

namespace vlm::app {

// An on/off switch: a rounded track with a sliding thumb. Checkable; a click flips it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    // Sets the shown value without emitting toggled() or clicked().
    void setCheckedQuietly(bool checked);
    void setAccentColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _accent;
};

}  // namespace vlm::app
