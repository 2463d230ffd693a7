/*
 * Modal editor that keeps a working copy of the scoreboard. The style, scale, shown flag and title
 * live on the dialog; each team's score, logo and colour live in its TeamControls. Every control
 * writes into that state and calls _refresh, which updates scores and minus buttons, rebuilds a
 * logo row when its path changes and redraws the preview from draft(). The dialog's own
 * PictureCache feeds both the logo thumbs and the preview, and its pictureChanged also runs
 * _refresh. OK settles with draftChanges(), Cancel rejects, and ask presents the dialog and awaits
 * that answer.
 */
#include "scoreboard_dialog.h"

#include "editor_rows.h"
#include "graphics_preview.h"
#include "l10n/app_localizations.h"
#include "overlay_color_picker.h"
#include "picture_pick.h"
#include "picture_thumb.h"
#include "services/video/picture_cache.h"
#include "size_slider.h"
#include "theme/app_theme.h"
#include "views/program/graphics/overlay_colors.h"
#include "views/program/graphics/scoreboard_bar.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/theme_button.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/widget_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <limits>

namespace vlm::app {

namespace {

constexpr int kScoreboardPreviewHeight = 76;
constexpr int kScoreSlot = 36;
constexpr int kLogoThumb = 30;
constexpr int kScoreboardScrollHeight = 600;
// What the preview decodes a team logo to cover.
constexpr int kLogoDecode = 96;

// Chip order follows this array, and the chip callback indexes back into it, so labels and chosen
// styles stay aligned whatever the order.
constexpr std::array<ScoreboardStyle, 5> kScoreboardStyles = {ScoreboardStyle::pill, ScoreboardStyle::boxScore,
                                                    ScoreboardStyle::broadcast, ScoreboardStyle::esports,
                                                    ScoreboardStyle::minimal};

QToolButton* iconButton(GlyphIcon::Kind icon, const QString& tooltip, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(GlyphIcon::icon(icon));
    button->setAutoRaise(true);
    IconControl::setName(button, tooltip);
    IconControl::fitHitArea(button);
    return button;
}

}  // namespace

// Per-team state. The score, logo path and colour are the working values; _refresh pushes them out
// to the widgets, while the team name is read straight from its QLineEdit. fallback is the colour
// the picker paints for palette entry 0.
struct ScoreboardDialog::TeamControls {
    QLineEdit* name = nullptr;
    int score = 0;
    QLabel* scoreLabel = nullptr;
    QToolButton* minus = nullptr;
    std::string logo;
    std::int64_t color = 0;
    QWidget* extras = nullptr;
    QHBoxLayout* logoRow = nullptr;
    OverlayColorPicker* picker = nullptr;
    QRgb fallback = 0;
};

// Every enumerator returns inside the switch; the trailing empty string is reached only for a
// value outside the enum.
QString ScoreboardDialog::scoreboardStyleLabel(ScoreboardStyle style)
{
    switch (style) {
    case ScoreboardStyle::pill:
        return AppLocalizations::copy(QStringLiteral("Pill"), QStringLiteral("แคปซูล"));
    case ScoreboardStyle::boxScore:
        return AppLocalizations::copy(QStringLiteral("Box"), QStringLiteral("กล่อง"));
    case ScoreboardStyle::broadcast:
        return AppLocalizations::copy(QStringLiteral("Broadcast"), QStringLiteral("ทีวี"));
    case ScoreboardStyle::esports:
        return AppLocalizations::copy(QStringLiteral("Esports"), QStringLiteral("อีสปอร์ต"));
    case ScoreboardStyle::minimal:
        return AppLocalizations::copy(QStringLiteral("Minimal"), QStringLiteral("มินิมอล"));
    }
    return {};
}

// The team values and fallbacks are filled before any widgets are built, because _teamExtras hands
// controls.color and controls.fallback to the picker. _refresh runs last, since it dereferences
// the score labels, minus buttons, logo rows, title and preview.
ScoreboardDialog::ScoreboardDialog(const ProgramFx& fx)
    : ModalDialog(AppLocalizations::copy(QStringLiteral("Scoreboard"), QStringLiteral("สกอร์บอร์ด"))), _opened(fx),
      _enabled(fx.scoreboardEnabled), _style(fx.scoreboardStyle), _scale(fx.scoreboardScale),
      _teamA(std::make_unique<TeamControls>()), _teamB(std::make_unique<TeamControls>()),
      _pictures(std::make_unique<PictureCache>())
{
    setObjectName(QStringLiteral("scoreboardDialog"));
    setFixedWidth(kWidth);
    _teamA->score = fx.teamAScore;
    _teamA->logo = fx.teamALogoPath;
    _teamA->color = fx.teamAColor;
    _teamA->fallback = OverlayColors::kDefaultTeamA;
    _teamB->score = fx.teamBScore;
    _teamB->logo = fx.teamBLogoPath;
    _teamB->color = fx.teamBColor;
    _teamB->fallback = OverlayColors::kDefaultTeamB;
    // When the cache finishes a logo, _refresh rebuilds the preview so the image replaces the
    // blank.
    connect(_pictures.get(), &PictureCache::pictureChanged, this, &ScoreboardDialog::_refresh);

    QVBoxLayout* column = EditorRows::scrollColumn(this, kScoreboardScrollHeight);
    QWidget* page = column->parentWidget();
    _preview = new GraphicsPreview(kScoreboardPreviewHeight, Qt::AlignHCenter, page);
    column->addWidget(_preview);
    column->addWidget(EditorRows::heading(AppLocalizations::copy(QStringLiteral("Style"), QStringLiteral("สไตล์")), page));
    std::vector<QString> labels;
    // Stays 0 (the first chip, Pill) if _style is not in kScoreboardStyles.
    int selected = 0;
    for (std::size_t index = 0; index < kScoreboardStyles.size(); ++index) {
        labels.push_back(scoreboardStyleLabel(kScoreboardStyles[index]));
        if (kScoreboardStyles[index] == _style)
            selected = static_cast<int>(index);
    }
    column->addWidget(EditorRows::choiceChips(labels, selected, QStringLiteral("scoreboardStyle"), [this](int index) {
        _style = kScoreboardStyles[static_cast<std::size_t>(index)];
        _refresh();
    }));
    _title = EditorRows::lineField(
        page, column, AppLocalizations::copy(QStringLiteral("Title (optional)"), QStringLiteral("หัวข้อ (ถ้ามี)")),
        QString::fromStdString(fx.scoreboardTitle),
        AppLocalizations::copy(QStringLiteral("e.g. GAME 1 · SET 2"), QStringLiteral("เช่น เกม 1")),
        QStringLiteral("scoreboardTitle"));
    // The title is not stored on the side: draftChanges reads the field's text, so this connection
    // exists only to keep the preview live.
    connect(_title, &QLineEdit::textChanged, this, &ScoreboardDialog::_refresh);
    // Team A's name-and-score row and extras come before team B's.
    for (Team team : {Team::a, Team::b}) {
        column->addWidget(_teamRow(team));
        column->addWidget(_teamExtras(team));
    }
    QPushButton* reset = themeButton(
        ButtonKind::text, AppLocalizations::copy(QStringLiteral("Reset score"), QStringLiteral("รีเซ็ตคะแนน")), page);
    reset->setObjectName(QStringLiteral("scoreboardReset"));
    reset->setIcon(GlyphIcon::icon(GlyphIcon::Kind::restart, QColor::fromRgba(AppTheme::kPrimary)));
    // Resets both scores only; names, logos and colours stay as they are.
    connect(reset, &QPushButton::clicked, this, [this]() {
        _teamA->score = 0;
        _teamB->score = 0;
        _refresh();
    });
    column->addWidget(reset, 0, Qt::AlignLeft);
    // The slider keeps its own value, and its callback copies it into _scale for draftChanges.
    column->addWidget(new SizeSlider(_scale, [this](double scale) {
        _scale = scale;
        _refresh();
    }, page));
    _enabledSwitch = EditorRows::switchRow(
        page, column, AppLocalizations::copy(QStringLiteral("Show on program"), QStringLiteral("แสดงบนจอ Program")), {},
        _enabled, QStringLiteral("scoreboardShow"));
    connect(_enabledSwitch, &QAbstractButton::toggled, this, [this](bool checked) {
        _enabled = checked;
        _refresh();
    });
    EditorRows::fitScrollColumn(column);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("scoreboardCancel")),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(addAction(ButtonKind::text, WidgetTexts::ok(), QStringLiteral("scoreboardOk")), &QPushButton::clicked,
            this, [this]() { settle(QVariant::fromValue(draftChanges())); });
    _refresh();
}

ScoreboardDialog::~ScoreboardDialog() = default;

// The lambdas capture the Team value rather than a reference and look up the controls on each
// call.
ScoreboardDialog::TeamControls& ScoreboardDialog::_controls(Team team)
{
    return team == Team::a ? *_teamA : *_teamB;
}

QWidget* ScoreboardDialog::_teamRow(Team team)
{
    TeamControls& controls = _controls(team);
    const QString suffix = team == Team::a ? QStringLiteral("A") : QStringLiteral("B");
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    const QString teamName = AppLocalizations::copy(QStringLiteral("Team name"), QStringLiteral("ชื่อทีม"));
    // Seeded from _opened; the name lives only in this field, and draftChanges substitutes "A" or
    // "B" when it is blank.
    controls.name = new QLineEdit(
        QString::fromStdString(team == Team::a ? _opened.teamAName : _opened.teamBName), row);
    controls.name->setObjectName(QStringLiteral("scoreboardTeam") + suffix);
    controls.name->setPlaceholderText(teamName);
    controls.name->setAccessibleName(teamName);
    connect(controls.name, &QLineEdit::textChanged, this, &ScoreboardDialog::_refresh);
    layout->addWidget(controls.name, 1);
    // Created with the dot glyph so iconButton can set it up; the icon is then swapped for a text
    // minus sign.
    controls.minus = iconButton(GlyphIcon::Kind::dot,
                                AppLocalizations::copy(QStringLiteral("Decrease score"), QStringLiteral("ลดคะแนน")),
                                QStringLiteral("scoreboardMinus") + suffix, row);
    // The glyphs have no minus; the sign itself reads the same in both languages.
    controls.minus->setIcon(QIcon());
    controls.minus->setText(QStringLiteral("\u2212"));
    layout->addWidget(controls.minus);
    controls.scoreLabel = new QLabel(row);
    controls.scoreLabel->setObjectName(QStringLiteral("scoreboardScore") + suffix);
    controls.scoreLabel->setFixedWidth(kScoreSlot);
    controls.scoreLabel->setAlignment(Qt::AlignCenter);
    controls.scoreLabel->setFont(AppTheme::font(TextRole::titleMedium, 900));
    layout->addWidget(controls.scoreLabel);
    QToolButton* plus = iconButton(GlyphIcon::Kind::plus,
                                   AppLocalizations::copy(QStringLiteral("Increase score"), QStringLiteral("เพิ่มคะแนน")),
                                   QStringLiteral("scoreboardPlus") + suffix, row);
    layout->addWidget(plus);
    // Minus stops at 0, matching the button being disabled there. Plus stops at INT_MAX so the
    // increment cannot overflow. Both refresh even when nothing changed.
    connect(controls.minus, &QToolButton::clicked, this, [this, team]() {
        TeamControls& shown = _controls(team);
        if (shown.score >= 1)
            --shown.score;
        _refresh();
    });
    connect(plus, &QToolButton::clicked, this, [this, team]() {
        TeamControls& shown = _controls(team);
        if (shown.score < std::numeric_limits<int>::max())
            ++shown.score;
        _refresh();
    });
    return row;
}

QWidget* ScoreboardDialog::_teamExtras(Team team)
{
    TeamControls& controls = _controls(team);
    // The logo row starts empty; _refresh fills it on its first run.
    controls.extras = new QWidget;
    auto* column = new QVBoxLayout(controls.extras);
    column->setContentsMargins(0, 0, 0, 4);
    controls.logoRow = new QHBoxLayout;
    column->addLayout(controls.logoRow);
    // The picker never moves its own selection, so the callback stores the value and echoes it
    // back with setValue before refreshing.
    controls.picker = new OverlayColorPicker(
        controls.color,
        [this, team](std::int64_t value) {
            _controls(team).color = value;
            _controls(team).picker->setValue(value);
            _refresh();
        },
        controls.fallback, controls.extras);
    column->addWidget(controls.picker);
    return controls.extras;
}

// Runs without being awaited by the click handler. The dialog may close while the file dialog or
// the copy is pending, so QPointer is checked before touching it. A cancelled pick leaves the
// current logo unchanged.
QCoro::Task<> ScoreboardDialog::_pickLogo(Team team)
{
    QPointer<ScoreboardDialog> self(this);
    const QString pickerName =
        team == Team::a ? QStringLiteral("scoreboardLogoPickerA") : QStringLiteral("scoreboardLogoPickerB");
    const std::optional<QString> path = co_await pickFxPicture(this, pickerName);
    if (!self || !path)
        co_return;
    self->_controls(team).logo = path->toStdString();
    self->_refresh();
}

void ScoreboardDialog::_refresh()
{
    for (Team team : {Team::a, Team::b}) {
        TeamControls& controls = _controls(team);
        controls.scoreLabel->setText(QString::number(controls.score));
        controls.minus->setEnabled(controls.score >= 1);
        // The logo row follows the logo; rebuilt only when it changes.
        const QString path = QString::fromStdString(controls.logo);
        // The "path" property records which path the row was last built for. On the first run an
        // unset property reads as "", which matches an empty logo path, so the count > 0 test
        // forces that first build.
        if (controls.logoRow->property("path").toString() == path && controls.logoRow->count() > 0)
            continue;
        controls.logoRow->setProperty("path", path);
        // deleteLater rather than delete: the remove button's own click calls _refresh, and
        // deleting it at once would free the button whose handler is still running.
        while (QLayoutItem* item = controls.logoRow->takeAt(0)) {
            if (QWidget* widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        const QString suffix = team == Team::a ? QStringLiteral("A") : QStringLiteral("B");
        // A whitespace-only path counts as no logo; the thumb receives the trimmed path.
        const bool hasLogo = !path.trimmed().isEmpty();
        if (hasLogo)
            controls.logoRow->addWidget(new PictureThumb(*_pictures, path.trimmed(), kLogoThumb, 4, controls.extras));
        QPushButton* pick = themeButton(
            ButtonKind::outlined,
            hasLogo ? AppLocalizations::copy(QStringLiteral("Change"), QStringLiteral("เปลี่ยน"))
                    : AppLocalizations::copy(QStringLiteral("Logo"), QStringLiteral("โลโก้")),
            controls.extras);
        pick->setObjectName(QStringLiteral("scoreboardLogo") + suffix);
        pick->setIcon(GlyphIcon::icon(GlyphIcon::Kind::brokenImage, QColor::fromRgba(AppTheme::kPrimary)));
        connect(pick, &QPushButton::clicked, this, [this, team]() { _pickLogo(team); });
        controls.logoRow->addWidget(pick);
        if (hasLogo) {
            QToolButton* remove = iconButton(
                GlyphIcon::Kind::close, AppLocalizations::copy(QStringLiteral("Remove logo"), QStringLiteral("ลบโลโก้")),
                QStringLiteral("scoreboardRemoveLogo") + suffix, controls.extras);
            connect(remove, &QToolButton::clicked, this, [this, team]() {
                _controls(team).logo.clear();
                _refresh();
            });
            controls.logoRow->addWidget(remove);
        }
        // The stretch keeps the thumb and buttons packed to the left.
        controls.logoRow->addStretch(1);
    }
    // The drawing lambda holds all three shared pointers, so fx and pictures stay alive alongside
    // the bar built from them for as long as the preview keeps the drawing.
    const auto fx = std::make_shared<ProgramFx>(draft());
    auto pictures = std::make_shared<QHash<QString, QImage>>();
    for (const std::string& logo : {fx->teamALogoPath, fx->teamBLogoPath}) {
        const QString path = QString::fromStdString(logo).trimmed();
        // This may be a null image until the cache reports the picture, which runs _refresh again.
        // If both teams use the same path, the hash holds it once.
        if (!path.isEmpty())
            pictures->insert(path, _pictures->picture(path, QSize(kLogoDecode, kLogoDecode)));
    }
    const auto bar = std::make_shared<ScoreboardBar>(*fx, *pictures, kWidth);
    _preview->setDrawing(bar->size(), [fx, pictures, bar](QPainter& painter, QPointF topLeft) {
        bar->paint(painter, topLeft);
    });
}

ProgramFxChanges ScoreboardDialog::draftChanges() const
{
    // Trims the field text; an empty result becomes the given letter, so "  " saves as "A".
    const auto nameOr = [](const QLineEdit* field, const char* blank) {
        const std::string name = field->text().trimmed().toStdString();
        return name.empty() ? std::string(blank) : name;
    };
    // The title is trimmed and may be empty; logo paths are saved exactly as stored, untrimmed.
    return {.scoreboardEnabled = _enabled,
            .scoreboardStyle = _style,
            .scoreboardScale = _scale,
            .scoreboardTitle = _title->text().trimmed().toStdString(),
            .teamAName = nameOr(_teamA->name, "A"),
            .teamBName = nameOr(_teamB->name, "B"),
            .teamAScore = _teamA->score,
            .teamBScore = _teamB->score,
            .teamALogoPath = _teamA->logo,
            .teamBLogoPath = _teamB->logo,
            .teamAColor = _teamA->color,
            .teamBColor = _teamB->color};
}

// Lays the working fields over the fx the dialog opened with; the preview and nothing else in the
// dialog builds from it.
ProgramFx ScoreboardDialog::draft() const
{
    return _opened.copyWith(draftChanges());
}

// Presents a new dialog and yields what awaitAnswer returns for it: the changes on OK, or an empty
// optional otherwise.
QCoro::Task<std::optional<ProgramFxChanges>> ScoreboardDialog::ask(QWidget* context, ProgramFx fx)
{
    auto* dialog = new ScoreboardDialog(fx);
    dialog->present(context);
    co_return co_await awaitAnswer<ProgramFxChanges>(dialog);
}

}  // namespace vlm::app
