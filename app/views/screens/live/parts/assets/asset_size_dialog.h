#pragma once

#include "views/widgets/overlay/modal_dialog.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QSlider;

namespace vlm::app {

// A size between a minimum and a maximum in 24 equal steps, sent at every move so the program
// follows while the dialog is open; "Done" closes it, there is no cancel. A value between
// steps shows as it is until the slider moves.
class AssetSizeDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int kSteps = 24;

    AssetSizeDialog(const QString& title, std::function<void(double)> onChange, double maximum, double minimum,
                    double value);

    double value() const { return _value; }
    QSlider* slider() const { return _slider; }
    QString valueText() const;

private:
    void _onMoved(int step);

    std::function<void(double)> _onChange;
    double _minimum;
    double _maximum;
    double _value;
    QSlider* _slider = nullptr;
    QLabel* _label = nullptr;
};

// Shows the dialog and completes when it closed.
QCoro::Task<> showAssetSizeDialog(QWidget* context, std::function<void(double)> onChange, QString title,
                                  double maximum, double minimum, double value);

}  // namespace vlm::app
