/*
 * Builds the size dialog: a slider of kSteps steps between a small and a large picture glyph, the
 * percentage beneath it, and a single "Done" action. Each slider move recomputes the value,
 * relabels it and hands it to the change callback at once; "Done" settles the dialog with the last
 * value. showAssetSizeDialog presents a fresh dialog and waits for it to close, so callers learn
 * the size only through the callback, never through a result.
 */
#include "views/screens/live/parts/assets/asset_size_dialog.h"

#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace vlm::app {

// The value is clamped into range before anything is derived from it. The constructor expects
// minimum below maximum, because both the clamp and the knob's step division depend on it.
AssetSizeDialog::AssetSizeDialog(const QString& title, std::function<void(double)> onChange, double maximum,
                                 double minimum, double value)
    : ModalDialog(title), _onChange(std::move(onChange)), _minimum(minimum), _maximum(maximum),
      _value(std::clamp(value, minimum, maximum))
{
    setObjectName(QStringLiteral("assetSizeDialog"));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* small = new QLabel(this);
    small->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::playScreen, QColor(0x6B, 0x6F, 0x84), 16));
    row->addWidget(small);
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(QStringLiteral("assetSizeSlider"));
    _slider->setRange(0, kSteps);
    {
        // Placing the knob is no move: nothing is sent until the operator moves it.
        const QSignalBlocker quiet(_slider);
        // Value to step, rounded to the nearest one: with minimum 0.5, maximum 2.0 and value 1.1,
        // (0.6 / 1.5) * 24 = 9.6, so the knob sits at 10. The label still reads 110% because
        // _value itself is left untouched.
        _slider->setValue(int(std::lround((_value - _minimum) / (_maximum - _minimum) * kSteps)));
    }
    // Connected only after the blocker is gone, so placing the knob above never reaches _onMoved.
    connect(_slider, &QSlider::valueChanged, this, &AssetSizeDialog::_onMoved);
    row->addWidget(_slider, 1);
    auto* large = new QLabel(this);
    large->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::playScreen, QColor(0x6B, 0x6F, 0x84), 26));
    row->addWidget(large);
    content()->addLayout(row);
    _label = new QLabel(valueText(), this);
    _label->setObjectName(QStringLiteral("assetSizeValue"));
    _label->setAlignment(Qt::AlignHCenter);
    content()->addWidget(_label);
    QPushButton* done = addAction(ButtonKind::filled, AppLocalizations::copy(QStringLiteral("Done"), QStringLiteral("เสร็จ")),
                                  QStringLiteral("assetSizeDone"));
    // Settles with the last moved value, or with the clamped starting value if the slider never
    // moved.
    connect(done, &QPushButton::clicked, this, [this]() { settle(_value); });
}

QString AssetSizeDialog::valueText() const
{
    // The value is a fraction, so 1.25 shows as "125%".
    return QStringLiteral("%1%").arg(std::lround(_value * 100));
}

void AssetSizeDialog::_onMoved(int step)
{
    // Step to value, in double arithmetic: with minimum 0.5 and maximum 2.0, step 9 gives 0.5 +
    // 1.5 * 9 / 24 = 1.0625, shown as "106%".
    _value = _minimum + (_maximum - _minimum) * step / kSteps;
    _label->setText(valueText());
    // An empty callback is skipped; the dialog then only shows the value.
    if (_onChange)
        _onChange(_value);
}

QCoro::Task<> showAssetSizeDialog(QWidget* context, std::function<void(double)> onChange, QString title, double maximum,
                                  double minimum, double value)
{
    auto* dialog = new AssetSizeDialog(title, std::move(onChange), maximum, minimum, value);
    dialog->present(context);
    // The answer is discarded; the task only waits for the dialog to settle.
    co_await awaitAnswer<double>(dialog);
}

}  // namespace vlm::app
