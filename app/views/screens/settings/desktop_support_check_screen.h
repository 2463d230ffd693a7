#pragma once

#include "services/support/desktop_support_check.h"
#include "services/support/desktop_support_prober.h"

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class NoticeCard;

// The support check page: probes this machine when it opens, then shows the summary notice
// and one tile per item. It changes nothing.
class DesktopSupportCheckScreen : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSupportCheckScreen(DesktopSupportProber::Sources sources = DesktopSupportProber::systemSources(),
                                       QWidget* parent = nullptr);

    // Set once the probes have answered.
    const std::optional<DesktopSupportReport>& report() const { return _report; }
    NoticeCard* summary() const { return _summary; }
    QToolButton* backButton() const { return _back; }

signals:
    void reportShown();

private:
    void _showReport();

    DesktopSupportProber* _prober = nullptr;
    std::optional<DesktopSupportReport> _report;
    NoticeCard* _summary = nullptr;
    QVBoxLayout* _tiles = nullptr;
    QToolButton* _back = nullptr;
};

}  // namespace vlm::app
