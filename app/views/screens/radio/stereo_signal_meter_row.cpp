/*
 * Stacks two meter lines, named meterLeft and meterRight, with 4 px between them. setValues gives
 * both the same colour and off flag and a label with " L" or " R" appended, and gives each line
 * its own level. Each line then skips its repaint on its own when its values did not change.
 */
#include "stereo_signal_meter_row.h"

#include "views/screens/radio/signal_meter_row.h"

#include <QVBoxLayout>

namespace vlm::app {

StereoSignalMeterRow::StereoSignalMeterRow(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _left = new SignalMeterRow(this);
    _left->setObjectName(QStringLiteral("meterLeft"));
    _right = new SignalMeterRow(this);
    _right->setObjectName(QStringLiteral("meterRight"));
    layout->addWidget(_left);
    layout->addWidget(_right);
}

void StereoSignalMeterRow::setValues(const QString& label, double left, double right, const QColor& color, bool off)
{
    _left->setValues(label + QStringLiteral(" L"), left, color, off);
    _right->setValues(label + QStringLiteral(" R"), right, color, off);
}

}  // namespace vlm::app
