/*
 * Builds the LAN camera role card. It has a header with an icon, a title and a status dot, then
 * three exclusive Main, Node and Off segments, Refresh and Cameras buttons, and an error line, all
 * inside the shared menu card frame. A segment click only calls setRole through Actions and does
 * not store the role. _role, the dot, Refresh and the error change only when the owner pushes
 * state back through setState. The segments' styling is rebuilt from the palette when the card is
 * built and on every palette change.
 */
#include "views/screens/live/parts/menu/lan_role_card.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/menu/menu_card_parts.h"
#include "views/screens/live/parts/quick_switch/status_dot.h"
#include "views/widgets/theme_button.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

LanRoleCard::LanRoleCard(Actions actions, QWidget* parent) : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("roleCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    QLabel* icon = menuCardIcon(content);
    setMenuCardIcon(icon, GlyphIcon::Kind::sensors, ViewStyle::kPurple);
    header->addWidget(icon);
    header->addWidget(menuCardTitle(AppLocalizations::copy(QStringLiteral("LAN camera role"), QStringLiteral("บทบาทของเครื่อง")), content), 1);
    _dot = new StatusDot(content);
    header->addWidget(_dot);
    column->addLayout(header);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    // Exclusive group whose button ids are the LocalCameraRole values cast to int, so setState and
    // roleButton can find a segment by its role.
    _roles = new QButtonGroup(this);
    _roles->setExclusive(true);
    const struct {
        LocalCameraRole role;
        GlyphIcon::Kind icon;
        QString label;
    } choices[] = {
        {LocalCameraRole::main, GlyphIcon::Kind::desktop, QStringLiteral("Main")},
        {LocalCameraRole::node, GlyphIcon::Kind::videocam, QStringLiteral("Node")},
        {LocalCameraRole::off, GlyphIcon::Kind::block, AppLocalizations::copy(QStringLiteral("Off"), QStringLiteral("ปิด"))},
    };
    for (const auto& choice : choices) {
        auto* button = new QPushButton(choice.label, content);
        button->setObjectName(QStringLiteral("roleSegment:%1").arg(int(choice.role)));
        button->setAccessibleName(choice.label);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // Each segment keeps its glyph kind beside it, so _dressSegments can redraw the icon in
        // the current text colour.
        _segments.emplace_back(button, choice.icon);
        _roles->addButton(button, int(choice.role));
        segments->addWidget(button, 1);
    }
    // Clicking the segment already in force re-checks it and sends nothing, so setRole fires only
    // for a new role. For a new role the group checks the clicked segment at once, while _role
    // keeps its old value until setState next arrives.
    connect(_roles, &QButtonGroup::idClicked, this, [this](int id) {
        const auto role = LocalCameraRole(id);
        if (role == _role) {
            _roles->button(int(_role))->setChecked(true);
            return;
        }
        // Any Actions member may be empty, and an empty one is skipped rather than called.
        if (_actions.setRole)
            _actions.setRole(role);
    });
    column->addLayout(segments);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Only setState enables or disables this button: it allows Refresh for the Main role with the
    // transport running.
    _refresh = themeButton(ButtonKind::outlined, AppLocalizations::copy(QStringLiteral("Refresh"), QStringLiteral("รีเฟรช")), content);
    _refresh->setObjectName(QStringLiteral("roleRefresh"));
    _refresh->setIcon(GlyphIcon::icon(GlyphIcon::Kind::refresh));
    connect(_refresh, &QPushButton::clicked, this, [this]() {
        if (_actions.refresh)
            _actions.refresh();
    });
    buttons->addWidget(_refresh, 1);
    QPushButton* cameras = themeButton(ButtonKind::outlined, AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), content);
    cameras->setObjectName(QStringLiteral("roleCameras"));
    cameras->setIcon(GlyphIcon::icon(GlyphIcon::Kind::openInNew));
    connect(cameras, &QPushButton::clicked, this, [this]() {
        if (_actions.openCameraManager)
            _actions.openCameraManager();
    });
    buttons->addWidget(cameras, 1);
    column->addLayout(buttons);
    _error = new QLabel(content);
    _error->setObjectName(QStringLiteral("roleError"));
    _error->setWordWrap(true);
    // Plain text, so an error message is shown literally and not parsed as rich text.
    _error->setTextFormat(Qt::PlainText);
    // The red is lightened by menuInk so it reads on the dark card.
    _error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ViewStyle::css(menuInk(ViewStyle::kRed))));
    column->addWidget(_error);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(menuCardFrame(content, this));
    // setState runs last because it uses _roles, _dot, _refresh and _error, all created above. The
    // empty state fills the card before any real state arrives.
    _dressSegments();
    setState({});
}

void LanRoleCard::changeEvent(QEvent* event)
{
    // The base handler runs first. A PaletteChange then re-dresses the segments, because their
    // stylesheet holds the old text colour as a literal and would otherwise keep it.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        _dressSegments();
}

void LanRoleCard::_dressSegments()
{
    // The segments paint their own fill, so a sheet's palette does not reach them: they take the
    // card's text colour, which follows the sheet, light or dark.
    const QColor text = palette().color(QPalette::WindowText);
    // All segments share one sheet: a translucent purple border, square corners, and a purple fill
    // at 0.12 on hover and 0.35 when checked. The checked segment also turns bold.
    const QString look = QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 0; min-height: 0; padding: 6px;"
                                        " background: transparent; color: %2; font-weight: 500; }"
                                        "QPushButton:hover { background: %3; }"
                                        "QPushButton:checked { background: %4; font-weight: 700; }")
                             .arg(ViewStyle::css(ViewStyle::kPurple, 0.45), text.name(),
                                  ViewStyle::css(ViewStyle::kPurple, 0.12), ViewStyle::css(ViewStyle::kPurple, 0.35));
    for (const auto& [button, icon] : _segments) {
        button->setIcon(GlyphIcon::icon(icon, text));
        ViewStyle::setCss(button, look);
    }
}

QPushButton* LanRoleCard::roleButton(LocalCameraRole role) const
{
    // Null when no button in the group has that role's id.
    return qobject_cast<QPushButton*>(_roles->button(int(role)));
}

void LanRoleCard::setState(const LocalCameraVmState& state)
{
    // Stored before checking, so the click handler compares later clicks against this role.
    _role = state.role;
    _roles->button(int(state.role))->setChecked(true);
    _dot->setOn(state.isTransportRunning);
    // Refresh needs both conditions: a Node or Off role, or a stopped transport, disables it.
    _refresh->setEnabled(state.role == LocalCameraRole::main && state.isTransportRunning);
    _error->setVisible(state.lastError.has_value());
    // The prefix is always set, but the label is hidden whenever lastError is empty, so the empty
    // string from value_or never shows.
    _error->setText(AppLocalizations::copy(QStringLiteral("LAN camera error: "), QStringLiteral("กล้อง LAN มีปัญหา: "))
                    + QString::fromStdString(state.lastError.value_or(std::string())));
}

}  // namespace vlm::app
