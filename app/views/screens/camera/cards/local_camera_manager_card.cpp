/*
 * Keeps a card of this device's cameras in step with the view model. The constructor builds the
 * header, the empty state, the hero and a grid host. It then binds to the list and active-id
 * fields, so each new Shown reaches _show. _show reuses rows by camera id, deletes rows whose id
 * has gone, creates rows for new ids and records the list order. _arrange places the header and
 * the rows for the current width of _content, and the event filter calls it on every resize. The
 * card changes nothing itself: its signals forward requests from the add button, the hero and the
 * rows.
 */
#include "local_camera_manager_card.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/empty_inline.h"
#include "views/screens/camera/cards/local_camera_hero.h"
#include "views/screens/camera/cards/local_camera_row.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/theme_button.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Spacing between rows, horizontal and vertical, in the rows grid.
constexpr int kCardGap = 8;
constexpr int kCardAddButtonHeight = 48;

}  // namespace

LocalCameraManagerCard::LocalCameraManagerCard(const QString& title, GlyphIcon::Kind icon,
                                               const LocalCameraViewModel& camera, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("localCameraManagerCard"));
    // _content holds all of the card's children, and its width, not the card's, is what _arrange
    // measures.
    _content = new QWidget;
    _card = new CardStyle(_content, this);
    _card->setPadding(QMargins(16, 16, 16, 16));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_card);

    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Left empty here: _arrange puts the icon, title and add button into cells that depend on the
    // width.
    _header = new QGridLayout;
    _header->setHorizontalSpacing(10);
    _header->setVerticalSpacing(10);
    _icon = new QLabel(_content);
    _icon->setPixmap(GlyphIcon::pixmap(icon, ViewStyle::color(CameraPalette::kAccent), 22));
    _title = new ElidedLabel(_content);
    _title->setObjectName(QStringLiteral("cardTitle"));
    _title->setFullText(title);
    _title->setFont(AppTheme::font(TextRole::titleMedium, 700));
    _add = themeButton(ButtonKind::filled, LocalCameraTexts::addCamera(), _content);
    _add->setObjectName(QStringLiteral("addCamera"));
    _add->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plus, QColor(Qt::white)));
    _add->setMinimumHeight(kCardAddButtonHeight);
    // Only forwards the click; whoever listens decides how a camera is added.
    connect(_add, &QPushButton::clicked, this, &LocalCameraManagerCard::addRequested);
    column->addLayout(_header);

    _empty = new EmptyInline(LocalCameraTexts::noCamerasConfigured(), LocalCameraTexts::addCameraSourceHint(), _content);
    column->addWidget(_empty);
    _hero = new LocalCameraHero(_content);
    // Emits the camera the hero last received from _show, that is, the active one.
    connect(_hero, &LocalCameraHero::editRequested, this, [this]() { emit editRequested(_hero->camera()); });
    column->addWidget(_hero);
    _rowsHost = new QWidget(_content);
    _rowsGrid = new QGridLayout(_rowsHost);
    _rowsGrid->setContentsMargins(0, 0, 0, 0);
    _rowsGrid->setSpacing(kCardGap);
    column->addWidget(_rowsHost);
    // The filter watches _content's resizes, because that width decides one or two columns.
    _content->installEventFilter(this);

    // localActiveCamera() reads the list and the active id.
    bindCameraSlice(
        this, camera, {LocalCameraField::localCameras, LocalCameraField::localActiveCameraId},
        [](const LocalCameraVmState& state) {
            // The pointer may be null when no camera is active; the value is copied into the
            // optional so that Shown holds its own data rather than pointing into state.
            const LocalCameraSource* active = state.localActiveCamera();
            return Shown{state.localCameras, active ? std::optional<LocalCameraSource>(*active) : std::nullopt};
        },
        [this](const Shown& shown) { _show(shown); });
}

// Walks _order so that rows come back in list order; the map alone would give them sorted by id.
// at() relies on _show keeping _order and _rowsById in step.
std::vector<LocalCameraRow*> LocalCameraManagerCard::rows() const
{
    std::vector<LocalCameraRow*> ordered;
    for (const std::string& id : _order)
        ordered.push_back(_rowsById.at(id));
    return ordered;
}

int LocalCameraManagerCard::contentWidth() const
{
    return _content->width();
}

// The base call lets normal filtering go on; _arrange itself returns early unless the wide/narrow
// choice changed.
bool LocalCameraManagerCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _content && event->type() == QEvent::Resize)
        _arrange();
    return QWidget::eventFilter(watched, event);
}

// Example: rows exist for a, b and c, and the new list is [c, a]. Row b is deleted, rows a and c
// are reused with fresh values, and the order [c, a] differs from [a, b, c], so the grid is
// rebuilt.
void LocalCameraManagerCard::_show(const Shown& shown)
{
    std::vector<std::string> order;
    for (const LocalCameraSource& camera : shown.cameras)
        order.push_back(camera.id);
    // Removes rows whose id is no longer listed; erase returns the next iterator, so no entry is
    // skipped.
    for (auto known = _rowsById.begin(); known != _rowsById.end();) {
        if (std::find(order.begin(), order.end(), known->first) == order.end()) {
            delete known->second;
            known = _rowsById.erase(known);
        } else {
            ++known;
        }
    }
    for (const LocalCameraSource& camera : shown.cameras) {
        // A reused row keeps its widgets; only ids not yet in the map get a new row.
        LocalCameraRow* row = _rowsById.contains(camera.id) ? _rowsById.at(camera.id) : _makeRow(camera.id);
        // setValues returns early when neither the camera nor its active flag changed.
        row->setValues(camera, shown.active && shown.active->id == camera.id);
    }
    // Compared before the move, which leaves order empty.
    const bool orderChanged = order != _order;
    _order = std::move(order);
    _empty->setVisible(shown.cameras.empty());
    // With cameras but none active, the list shows without the hero.
    _hero->setVisible(!shown.cameras.empty() && shown.active.has_value());
    if (shown.active)
        _hero->setCamera(*shown.active);
    _rowsHost->setVisible(!shown.cameras.empty());
    // Without this, a new or reordered row would not be placed when the width class stays the
    // same.
    if (orderChanged)
        _isArranged = false;
    // On the first call _isArranged is false, so the header is built here even before any resize.
    _arrange();
}

LocalCameraRow* LocalCameraManagerCard::_makeRow(const std::string& cameraId)
{
    // Parented to _rowsHost but not placed in the grid until _arrange runs.
    auto* row = new LocalCameraRow(_rowsHost);
    // The row's camera, not the one it was made with: an edit keeps the same row.
    connect(row, &LocalCameraRow::selectRequested, this, [this, row]() {
        emit selectRequested(QString::fromStdString(row->camera().id));
    });
    connect(row, &LocalCameraRow::editRequested, this, [this, row]() { emit editRequested(row->camera()); });
    connect(row, &LocalCameraRow::removeRequested, this, [this, row]() { emit removeRequested(row->camera()); });
    // _show calls this only for ids not in the map, so emplace always inserts.
    _rowsById.emplace(cameraId, row);
    return row;
}

// Example: a width of 600 is at least kTwoColumnWidth (520), so it is wide. The add button sits at
// row 0, column 2, and the fifth row (index 4) goes to grid row 2, column 0. At a width of 400 the
// button spans row 1 across three columns, and each row gets a grid row of its own.
void LocalCameraManagerCard::_arrange()
{
    const bool isWide = _content->width() >= kTwoColumnWidth;
    // Resizes that stay on the same side of 520 cost nothing.
    if (_isArranged && isWide == _isWide)
        return;
    _isArranged = true;
    _isWide = isWide;
    // Each widget is taken out before being re-added, so it ends up in only its new cell.
    _header->removeWidget(_icon);
    _header->removeWidget(_title);
    _header->removeWidget(_add);
    _header->addWidget(_icon, 0, 0);
    _header->addWidget(_title, 0, 1);
    _header->setColumnStretch(1, 1);
    if (isWide)
        _header->addWidget(_add, 0, 2);
    else
        _header->addWidget(_add, 1, 0, 1, 3);

    // Rows deleted in _show are no longer in _order, so only live rows are removed and re-added.
    for (const std::string& id : _order)
        _rowsGrid->removeWidget(_rowsById.at(id));
    const int columns = isWide ? 2 : 1;
    for (int index = 0; index < static_cast<int>(_order.size()); ++index)
        _rowsGrid->addWidget(_rowsById.at(_order[index]), index / columns, index % columns);
    _rowsGrid->setColumnStretch(0, 1);
    // In narrow mode the second column gets no stretch, so the single column takes the full width.
    _rowsGrid->setColumnStretch(1, isWide ? 1 : 0);
}

}  // namespace vlm::app
