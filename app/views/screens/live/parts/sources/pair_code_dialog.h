#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

// "Enter pairing code": digits only, six at most. The code as typed when "Pair" closed it.
QCoro::Task<std::optional<QString>> askPairingCode(QWidget* context);

}  // namespace vlm::app
