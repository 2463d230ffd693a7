#pragma once

#include "views/screens/live/parts/quick_switch/quick_slot_view.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace vlm::app {

class DeviceCameraSignalSurface;
class ElidedLabel;
class EmptySlotSurface;
class SlotIndexChip;

// One quick-switch slot: its camera's signal with "CAM n" and its state pill, the camera's
// label with "Reassign" and the slot menu, then "Preview"/"Stop" (or "Assign") beside "Cut" or
// "Live"/"Stop Live". Updated in place from its slot view; it reports what was asked.
class QuickPresetTile : public QWidget {
    Q_OBJECT
public:
    explicit QuickPresetTile(QWidget* parent = nullptr);

    void setView(const QuickSlotView& view);
    const QuickSlotView& view() const { return _view; }

    QPushButton* primaryButton() const { return _primary; }
    QPushButton* secondaryButton() const { return _secondary; }
    QToolButton* menuButton() const { return _menu; }
    QString statusText() const;
    QString labelText() const;
    // The slot menu's entries as offered now.
    QStringList menuEntries() const;

signals:
    void assignRequested();
    void clearRequested();
    void removeRequested();
    void previewRequested();
    void liveRequested();
    void cutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _placeBadges();
    void _openMenu();
    void _onPrimary();
    void _onSecondary();

    QuickSlotView _view;
    QWidget* _thumbnail = nullptr;
    QStackedLayout* _thumbnailStack = nullptr;
    DeviceCameraSignalSurface* _signal = nullptr;
    EmptySlotSurface* _empty = nullptr;
    SlotIndexChip* _chip = nullptr;
    QLabel* _pill = nullptr;
    ElidedLabel* _label = nullptr;
    QToolButton* _reassign = nullptr;
    QToolButton* _menu = nullptr;
    QPushButton* _primary = nullptr;
    QPushButton* _secondary = nullptr;
};

}  // namespace vlm::app
