#include "views/screens/live/parts/multiview/last_address_segment.h"

namespace vlm::app {

QString lastAddressSegment(const QString& address)
{
    const QString trimmed = address.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? trimmed : trimmed.mid(dot);
}

}  // namespace vlm::app
