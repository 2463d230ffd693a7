/*
 * Builds the Effects sheet as one column: a header with the count of effects on air, a scrollable
 * row of tab pills, and a scroll area that lists the selected tab's rows. Changes to the camera
 * look, the layout mode, the broadcast flag or the tab all go through _scheduleBuild, which defers
 * a single _build to the next event-loop turn. _build replaces the header, the tabs and the list,
 * then _scheduleHeight defers _animateHeight, which eases the list to the height of the tallest
 * tab, capped by a share of the window. Each row's on/off state is kept by key from one build to
 * the next, so a row can ease its tint from where it was.
 */
#include "fx_toolbar.h"

#include "fx_row.h"
#include "fx_tab_pill.h"
#include "l10n/app_localizations.h"
#include "services/video/picture_cache.h"
#include "theme/app_theme.h"
#include "util/state_slice.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace vlm::app {

namespace {

// Vertical spacing between the views stacked in a tab's list.
constexpr int kGroupGap = 4;
// Dynamic property that holds each pill's tab as an int, so that after a rebuild focus can be
// found again on the pill for the same tab.
constexpr const char* kTabProperty = "fxTab";
// The sheet leaves the upper part of the window to the program.
constexpr double kGroupsShareOfWindow = 0.62;

// Picks the pill glyph for each tab. The dot is returned only for a value that none of the cases
// cover.
GlyphIcon::Kind tabIcon(FxTab tab)
{
    switch (tab) {
    case FxTab::on:
        return GlyphIcon::Kind::sensors;
    case FxTab::branding:
        return GlyphIcon::Kind::shield;
    case FxTab::graphics:
        return GlyphIcon::Kind::dashboard;
    case FxTab::look:
        return GlyphIcon::Kind::palette;
    case FxTab::output:
        return GlyphIcon::Kind::liveTv;
    }
    return GlyphIcon::Kind::dot;
}

}  // namespace

// Live means any broadcast channel is active in the broadcast view model's current state; it is
// read fresh on every call.
bool FxModels::isLive() const
{
    return broadcast->state().anyActive();
}

// Returns a reference into the camera view model's state, so it reflects the state at the time it
// is read.
const ProgramFx& FxModels::programFx() const
{
    return camera->state().programFx;
}

// Order matters here: _groups stays null until the _build at the end, and _scheduleBuild ignores
// every request while _groups is null, so bindings that fire during setup cannot queue an extra
// build.
FxToolbar::FxToolbar(FxModels models, QWidget* parent)
    : QWidget(parent), _models(models), _thumbnails(std::make_unique<PictureCache>())
{
    setObjectName(QStringLiteral("fxToolbar"));
    setAttribute(Qt::WA_StyledBackground);
    // The live flag is captured before the first build, so a sheet opened mid-broadcast starts on
    // the On tab and _build sees no off-to-live edge.
    _wasLive = _models.isLive();
    _tab = _wasLive ? FxTab::on : FxTab::branding;
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(12);
    // The list area's height is set only through setFixedHeight, by _animateHeight or by the
    // animation below.
    _groupsArea = new QScrollArea(this);
    _groupsArea->setObjectName(QStringLiteral("fxGroupsArea"));
    _groupsArea->setWidgetResizable(true);
    _groupsArea->setFrameShape(QFrame::NoFrame);
    _groupsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes both the scroll area and the content widget it hosts transparent, so the sheet's own
    // styled background shows through.
    _groupsArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Each animation frame sets the list area's fixed height to the interpolated value, over
    // kHeightMs with an ease-out curve.
    _heightAnimation = new QVariantAnimation(this);
    _heightAnimation->setDuration(kHeightMs);
    _heightAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_heightAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _groupsArea->setFixedHeight(value.toInt()); });
    // A thumbnail that finishes loading repaints the current list in place instead of rebuilding
    // it. The guard covers signals that arrive before the first build.
    connect(_thumbnails.get(), &PictureCache::pictureChanged, this, [this]() {
        if (_groups)
            _groups->update();
    });
    // Rebuilt when the look, the layout mode or the broadcast flag changes, nothing else.
    bindSlice(
        this, *_models.camera,
        [](const LocalCameraVmState& state) { return std::make_pair(state.programFx, state.programLayoutMode); },
        [this](const auto&) { _scheduleBuild(); });
    // Only the edges of the anyActive flag trigger a rebuild, not every change to the broadcast
    // state.
    bindSlice(
        this, *_models.broadcast, [](const BroadcastVmState& state) { return state.anyActive(); },
        [this](bool) { _scheduleBuild(); });
    // The first build runs at once rather than deferred, so groups() and tab() are valid as soon
    // as the constructor returns.
    _build();
}

FxToolbar::~FxToolbar() = default;

// The header and tab row are rebuilt too, so the new selection shows on the pills. The build is
// deferred because this is usually called from a pill's click handler.
void FxToolbar::selectTab(FxTab tab)
{
    _tab = tab;
    _scheduleBuild();
}

// Covers both a height pass still waiting in the event queue and an animation that is running.
bool FxToolbar::isResizing() const
{
    return _isHeightScheduled || _heightAnimation->state() == QAbstractAnimation::Running;
}

void FxToolbar::reveal(QWidget* view)
{
    // Scrolls only the list area, so the view must be a descendant of the current groups widget.
    _groupsArea->ensureWidgetVisible(view);
}

void FxToolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only now is the window known that the list's height is measured against.
    _animateHeight();
}

void FxToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rows wrap and cut by the width: the tallest tab is measured again.
    if (event->size().width() != event->oldSize().width() && isVisible())
        _animateHeight();
}

// Requests made before the timer fires collapse into one build. The timer is parented to this
// widget, so it is dropped if the sheet is destroyed first.
void FxToolbar::_scheduleBuild()
{
    // The control that asked for the change is still running its handler: build once, later.
    if (_isBuildScheduled || !_groups)
        return;
    _isBuildScheduled = true;
    QTimer::singleShot(0, this, [this]() {
        _isBuildScheduled = false;
        _build();
    });
}

// The On tab is forced only on the change from off air to live. While the broadcast stays live,
// the operator's tab choice is kept across rebuilds.
void FxToolbar::_build()
{
    const bool isLive = _models.isLive();
    if (isLive && !_wasLive)
        _tab = FxTab::on;
    _wasLive = isLive;
    const ProgramFx& fx = _models.programFx();
    const FxActiveCounts counts = activeCounts(fx);
    // A pill with the keyboard focus hands it to its successor: the row is built anew.
    const QWidget* focused = QApplication::focusWidget();
    // The old pill's tab value is read before the old row is deleted. If focus was outside the tab
    // row, nothing is restored.
    const QVariant focusedTab = _tabs && focused && _tabs->isAncestorOf(focused) ? focused->property(kTabProperty)
                                                                                 : QVariant();
    // The old header and tab row are hidden and then deleted later, because the pill whose click
    // started this build may still be running its handler.
    for (QWidget* old : {_headerView, _tabs}) {
        if (old) {
            _column->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    _headerView = _header(counts);
    _tabs = _tabRow(counts);
    // Fixed positions keep the header first and the tab row second, above the list area. The list
    // area itself is added only on the first build.
    _column->insertWidget(0, _headerView);
    _column->insertWidget(1, _tabs);
    if (focusedTab.isValid()) {
        // Focus goes back to the new pill whose tab matches the one that had focus, so keyboard
        // focus stays on the same tab.
        for (auto* pill : _tabs->findChildren<FxTabPill*>()) {
            if (pill->property(kTabProperty) == focusedTab)
                pill->setFocus(Qt::TabFocusReason);
        }
    }
    if (_column->indexOf(_groupsArea) < 0)
        _column->addWidget(_groupsArea);

    // _row fills _builtActivity while this tab's views are made, and each row reads its previous
    // state from _rowActivity. Copying afterwards makes this build's states the baseline for the
    // next one.
    _builtActivity.clear();
    QWidget* groups = _list(_groupsForTab(fx, _models.camera->state().programLayoutMode ==
                                                  CameraPresetLayoutMode::pictureInPicture));
    _rowActivity = _builtActivity;
    // The old list may hold the control whose click led here: it goes once that click is done.
    if (QWidget* old = _groupsArea->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    _groups = groups;
    // Handing the new widget to the scroll area reparents it, which also gives the unparented list
    // an owner.
    _groupsArea->setWidget(groups);
    // Deferred, so the new rows show before every tab is measured.
    _scheduleHeight();
}

// Builds the header row: an accent glyph, the localized title, a stretch, and a count pill at the
// far right.
QWidget* FxToolbar::_header(const FxActiveCounts& counts)
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("fxHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    auto* sparkle = new QLabel(header);
    sparkle->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::solidPlus, QColor::fromRgba(FxRow::kAccent), 20));
    row->addWidget(sparkle);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Effects"), QStringLiteral("ลูกเล่น")), header);
    title->setObjectName(QStringLiteral("fxTitle"));
    title->setFont(AppTheme::font(TextRole::titleLarge, 700));
    title->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(title);
    row->addStretch(1);
    // The count pill appears only when at least one effect is on. For example, a count of 3 reads
    // "3 on" in the English copy.
    if (counts.on() > 0) {
        const QString number = QString::number(counts.on());
        row->addWidget(new FxCountPill(
            AppLocalizations::copy(number + QStringLiteral(" on"), QStringLiteral("เปิด ") + number), header));
    }
    return header;
}

// Builds one pill per entry in kFxTabs, in that order, each carrying its count, and marks the pill
// for _tab as selected. A click on a pill calls selectTab with that pill's tab.
QWidget* FxToolbar::_tabRow(const FxActiveCounts& counts)
{
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("fxTabRow"));
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (FxTab tab : kFxTabs) {
        // Only the On tab's pill gets true for the flag that follows the selection check.
        auto* pill = new FxTabPill(tabIcon(tab), tabLabel(tab), counts.of(tab), tab == FxTab::on, tab == _tab, strip);
        pill->setProperty(kTabProperty, static_cast<int>(tab));
        connect(pill, &QAbstractButton::clicked, this, [this, tab]() { selectTab(tab); });
        row->addWidget(pill);
    }
    // The trailing stretch keeps the pills packed to the left when the strip is wider than they
    // need.
    row->addStretch(1);
    area->setWidget(strip);
    area->setWidgetResizable(true);
    // The area is fixed to the strip's hinted height plus 2 pixels, so the pills are not clipped
    // vertically. The vertical scroll bar is always off.
    area->setFixedHeight(strip->sizeHint().height() + 2);
    return area;
}

// Stacks the given views in a new, unparented widget. The caller parents it through setWidget or
// setParent, and the layout reparents each view into it.
QWidget* FxToolbar::_list(const std::vector<QWidget*>& views)
{
    auto* groups = new QWidget;
    groups->setObjectName(QStringLiteral("fxGroups"));
    // The list takes the sheet's width, never its content's: a row too wide is cut, not the
    // sheet pushed past the window.
    groups->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* list = new QVBoxLayout(groups);
    // With no constraint, the layout does not push its minimum size onto the widget. The height
    // comes from the scroll area, and the width from the Ignored policy.
    list->setSizeConstraint(QLayout::SetNoConstraint);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(kGroupGap);
    for (QWidget* view : views)
        list->addWidget(view);
    // The final stretch keeps rows at the top when the list is taller than its content.
    list->addStretch(1);
    return groups;
}

// Measures every tab at the given width and returns the tallest. The result is cached on the look,
// layout mode, live flag and width; the selected tab is not part of the key, since all tabs are
// measured anyway.
int FxToolbar::_tallestTabHeight(int width)
{
    const ProgramFx& fx = _models.programFx();
    const CameraPresetLayoutMode layoutMode = _models.camera->state().programLayoutMode;
    const bool isLive = _models.isLive();
    if (_tallestTab && _tallestTab->fx == fx && _tallestTab->layoutMode == layoutMode &&
        _tallestTab->isLive == isLive && _tallestTab->width == width)
        return _tallestTab->height;
    const bool isPictureInPicture = layoutMode == CameraPresetLayoutMode::pictureInPicture;
    // Building the other tabs calls _row, which writes into _builtActivity. The shown tab's record
    // is saved here and restored after measuring, so the next build still eases from the shown
    // rows.
    const QHash<QString, bool> activity = _builtActivity;
    int tallest = 0;
    for (FxTab tab : kFxTabs) {
        // The shown tab is measured as built; the others are built unseen and dropped at once.
        QWidget* groups = tab == _tab ? _groups : _list(_viewsOfTab(tab, fx, isPictureInPicture));
        // A hidden tab's list is parented to the sheet only while it is measured, so style sheets
        // and fonts apply when it is polished. It is then deleted right away.
        if (groups != _groups)
            groups->setParent(this);
        groups->ensurePolished();
        // A list whose rows wrap reports a height for the given width. For example, a row that
        // wraps at a narrow viewport makes heightForWidth larger than the size hint.
        tallest = std::max(tallest, groups->hasHeightForWidth() ? groups->heightForWidth(width)
                                                                : groups->sizeHint().height());
        if (groups != _groups)
            delete groups;
    }
    _builtActivity = activity;
    _tallestTab = TallestTab{fx, layoutMode, isLive, width, tallest};
    return tallest;
}

// Several requests before the timer fires lead to one measurement.
void FxToolbar::_scheduleHeight()
{
    // After the new rows show: measuring the tabs never holds back what the operator asked for.
    if (_isHeightScheduled)
        return;
    _isHeightScheduled = true;
    QTimer::singleShot(0, this, [this]() {
        _isHeightScheduled = false;
        _animateHeight();
    });
}

void FxToolbar::_animateHeight()
{
    // The shown tab is measured as built: a build still to come measures again.
    if (_isBuildScheduled)
        return;
    // The cap is 62% of the window height; for an 800-pixel window that is 496. The 480 fallback
    // is used only when window() returns null.
    const int cap = window() ? static_cast<int>(window()->height() * kGroupsShareOfWindow) : 480;
    // The sheet keeps the height of its tallest tab, so the tab row stays under the pointer
    // while tabs change.
    const int wanted = std::min(_tallestTabHeight(_groupsArea->viewport()->width()), std::max(cap, 120));
    const int from = _groupsArea->height();
    // Any running animation is stopped first, so an older target cannot overwrite the new height.
    _heightAnimation->stop();
    // A hidden sheet, or a height that is already correct, is set directly with no easing.
    if (!isVisible() || from == wanted) {
        _groupsArea->setFixedHeight(wanted);
        return;
    }
    _heightAnimation->setStartValue(from);
    _heightAnimation->setEndValue(wanted);
    _heightAnimation->start();
}

void FxToolbar::_change(const ProgramFxChanges& changes) const
{
    // Every simple action ends here. The changes carry only the fields that action sets.
    _models.camera->changeProgramFx(changes);
}

FxRow* FxToolbar::_row(const QString& key, GlyphIcon::Kind icon, const QString& title, const QString& subtitle,
                       bool isActive, QWidget* trailing, std::function<void()> onTap)
{
    // Records the row's state under its key for the next build. A key that was not in the last
    // build uses its current state as its previous one, so a new row starts at its final tint.
    _builtActivity.insert(key, isActive);
    auto* row = new FxRow({.icon = icon,
                           .title = title,
                           .subtitle = subtitle,
                           .isActive = isActive,
                           .wasActive = _rowActivity.value(key, isActive),
                           .trailing = trailing,
                           .onTap = std::move(onTap)});
    // The key is also stored as a property on the row widget, so the row can be found by key.
    row->setProperty("fxKey", key);
    return row;
}

}  // namespace vlm::app
