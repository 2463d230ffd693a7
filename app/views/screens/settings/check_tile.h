#pragma once

#include "services/support/desktop_support_check.h"

#include <QWidget>

namespace vlm::app {

// One item of the support check: its status icon, bold title and grey detail.
class CheckTile : public QWidget {
    Q_OBJECT
public:
    explicit CheckTile(const DesktopSupportItem& item, QWidget* parent = nullptr);

    const DesktopSupportItem& item() const { return _item; }

private:
    DesktopSupportItem _item;
};

}  // namespace vlm::app
