#pragma once

#include "views/screens/live/parts/layout/layout_option_rows.h"
#include "views/screens/live/parts/pickers/image_choice.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vlm::app {

class FlowLayout;
class LayoutModeCard;
class LayoutOptionRowView;
class LocalCameraViewModel;

// The layout sheet's content: the nine layout modes as cards, four to a row, then the options
// of the current mode. It follows the camera state while open; every option it changes is
// applied to the program look as it is when the change is made.
class LayoutToolbar : public QWidget {
    Q_OBJECT
public:
    explicit LayoutToolbar(LocalCameraViewModel& camera, ImageChoice chooseImage = chooseStashedImage,
                           QWidget* parent = nullptr);

    const std::vector<LayoutModeCard*>& modeCards() const { return _cards; }
    std::vector<LayoutOptionRowView*> rowViews() const;
    // Four cards and three gaps of 8 px fit the width.
    static int cardWidthFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyRows(const std::vector<LayoutOptionRow>& rows);
    void _onRowTapped(const LayoutOptionRow& row);
    void _onSwitched(const LayoutOptionRow& row, bool on);
    void _sizeCards();

    LocalCameraViewModel& _camera;
    ImageChoice _chooseImage;
    QLabel* _modeLabel = nullptr;
    QWidget* _cardsHost = nullptr;
    std::vector<LayoutModeCard*> _cards;
    QVBoxLayout* _rows = nullptr;
};

}  // namespace vlm::app
