#pragma once

#include "util/provider_container.h"

#include <QWidget>

class QBoxLayout;

namespace vlm::app {

class AppLocalizations;
class RoleCard;

// "What do you want to do?": become the Main, or open the recorder alone (no role, no LAN).
class RoleSelectScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxColumnWidth = 760;
    static constexpr int kMargin = 24;
    // From this column width on, the cards stand side by side.
    static constexpr int kSideBySideWidth = 620;
    static constexpr QRgb kGradientTop = 0xFFFAFBFF;
    static constexpr QRgb kGradientBottom = 0xFFF1F3FB;

    explicit RoleSelectScreen(ProviderContainer& providers, QWidget* parent = nullptr);

    RoleCard* mainCard() const;
    RoleCard* recordCard() const;
    bool areCardsSideBySide() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _openRecorder(const AppLocalizations& localizations);

    ProviderContainer& _providers;
    QBoxLayout* _cards = nullptr;
    RoleCard* _mainCard = nullptr;
    RoleCard* _recordCard = nullptr;
};

}  // namespace vlm::app
