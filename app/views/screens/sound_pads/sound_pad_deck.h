#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace vlm::app {

class CardStyle;
class DeckChip;
class FlowLayout;
class ProviderContainer;
class SoundPadViewModel;

// The compact pads card of other screens: the loaded pads as chips that fire (tap) or stop
// (long press) their pad, "Stop all" while something sounds, and "Edit" when the card was
// given a way to open the sound pads screen.
class SoundPadDeck : public QWidget {
    Q_OBJECT
public:
    explicit SoundPadDeck(ProviderContainer& providers, std::function<void()> onOpenSoundPads = {},
                          QWidget* parent = nullptr);

    // The deck's own card: radius 16, padding 16, 12, 12, 12.
    static CardStyle* inCard(SoundPadDeck* deck, QWidget* parent);

    void setOnOpenSoundPads(std::function<void()> onOpenSoundPads);

    QToolButton* stopAllButton() const { return _stopAll; }
    QPushButton* editButton() const { return _edit; }
    QPushButton* openButton() const { return _open; }
    QLabel* emptyLabel() const { return _emptyLabel; }
    // The chips shown, in pad order.
    std::vector<DeckChip*> chips() const;

private:
    void _render();

    SoundPadViewModel& _viewModel;
    std::function<void()> _onOpenSoundPads;
    QToolButton* _stopAll = nullptr;
    QPushButton* _edit = nullptr;
    QWidget* _chipArea = nullptr;
    FlowLayout* _chipLayout = nullptr;
    std::vector<DeckChip*> _chips;
    QWidget* _empty = nullptr;
    QLabel* _emptyLabel = nullptr;
    QPushButton* _open = nullptr;
};

}  // namespace vlm::app
