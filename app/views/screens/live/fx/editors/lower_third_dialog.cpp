/*
 * Edits one lower third in a modal dialog. The constructor copies the given values into working
 * members, builds the rows in a scrolling column, then calls _setAuto to settle the
 * automatic-caption state and draw the first preview. Text edits, style chips, accent changes,
 * quick fills and auto switches all end in _refresh, which builds a new LowerThirdBar and hands
 * its painting to the preview. OK settles with result(), which copies the given lower third with
 * the edited fields; ask presents the dialog, focuses the title and awaits that answer.
 */
#include "lower_third_dialog.h"

#include "editor_rows.h"
#include "graphics_preview.h"
#include "l10n/app_localizations.h"
#include "overlay_color_picker.h"
#include "size_slider.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/program/graphics/lower_third_bar.h"
#include "views/program/graphics/overlay_colors.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/theme_button.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/widget_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace vlm::app {

namespace {

constexpr int kLowerThirdPreviewHeight = 60;
constexpr int kLowerThirdScrollHeight = 560;

// One quick-fill entry: the chip's label, the title to set, the second line (empty clears the
// subtitle) and the automatic-caption mode to switch to.
struct QuickFill {
    QString chip;
    QString title;
    QString secondLine;
    LowerThirdAuto autoText;
};

// Rebuilt on each call with the current language; the entry order is the row index that the chips
// and quickFill use, 0 to 7.
std::array<QuickFill, 8> quickFills()
{
    const auto copy = [](const char* english, const char* thai) {
        return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
    };
    return {{
        {copy("Now playing", "กำลังเล่น"), copy("Now playing", "กำลังเล่น"), {}, LowerThirdAuto::nowPlaying},
        {copy("Up next", "ลำดับถัดไป"), copy("Up next", "ลำดับถัดไป"), {}, LowerThirdAuto::upNext},
        {copy("Host", "ผู้จัด"), copy("Host name", "ชื่อผู้ดำเนินรายการ"), copy("On air", "ออกอากาศ"), LowerThirdAuto::none},
        {copy("Guest", "แขกรับเชิญ"), copy("Guest name", "ชื่อแขกรับเชิญ"), copy("Special guest", "แขกรับเชิญพิเศษ"),
         LowerThirdAuto::none},
        {copy("Instagram", "อินสตาแกรม"), copy("Guest name", "ชื่อ"), copy("Instagram @handle", "Instagram @ชื่อผู้ใช้"),
         LowerThirdAuto::none},
        {copy("Facebook", "เฟซบุ๊ก"), copy("Guest name", "ชื่อ"), copy("Facebook @handle", "Facebook @ชื่อผู้ใช้"),
         LowerThirdAuto::none},
        {copy("TikTok", "ติ๊กต็อก"), copy("Guest name", "ชื่อ"), copy("TikTok @handle", "TikTok @ชื่อผู้ใช้"),
         LowerThirdAuto::none},
        {copy("Breaking", "ข่าวด่วน"), copy("Breaking news", "ข่าวด่วน"), {}, LowerThirdAuto::none},
    }};
}

QString lowerThirdStyleLabel(LowerThirdStyle style)
{
    switch (style) {
    case LowerThirdStyle::bar:
        return AppLocalizations::copy(QStringLiteral("Bar"), QStringLiteral("แถบ"));
    case LowerThirdStyle::boxed:
        return AppLocalizations::copy(QStringLiteral("Boxed"), QStringLiteral("กล่อง"));
    case LowerThirdStyle::minimal:
        return AppLocalizations::copy(QStringLiteral("Minimal"), QStringLiteral("มินิมอล"));
    case LowerThirdStyle::gradient:
        return AppLocalizations::copy(QStringLiteral("Gradient"), QStringLiteral("ไล่สี"));
    }
    // Reached only for a value outside the four enumerators, giving an empty label.
    return {};
}

// This order maps chip indices to styles both ways: the preselected chip is found here, and a
// picked index is turned back into a style here.
constexpr std::array<LowerThirdStyle, 4> kLowerThirdStyles = {LowerThirdStyle::bar, LowerThirdStyle::boxed,
                                                    LowerThirdStyle::minimal, LowerThirdStyle::gradient};

}  // namespace

LowerThirdDialog::LowerThirdDialog(const ProgramLowerThird& lowerThird)
    : ModalDialog(AppLocalizations::copy(QStringLiteral("Lower third"), QStringLiteral("แถบชื่อ (Lower third)"))),
      _given(lowerThird), _auto(lowerThird.autoText), _style(lowerThird.style), _scale(lowerThird.scale),
      _accent(lowerThird.accentColor)
{
    setObjectName(QStringLiteral("lowerThirdDialog"));
    QVBoxLayout* column = EditorRows::scrollColumn(this, kLowerThirdScrollHeight);
    // The scroll area's inner page, which parents every row below.
    QWidget* page = column->parentWidget();
    _title = EditorRows::lineField(page, column,
                                   AppLocalizations::copy(QStringLiteral("Title"), QStringLiteral("ชื่อ/หัวข้อ")),
                                   QString::fromStdString(lowerThird.title), {}, QStringLiteral("lowerThirdTitle"));
    _subtitle = EditorRows::lineField(
        page, column, AppLocalizations::copy(QStringLiteral("Subtitle"), QStringLiteral("คำบรรยายรอง")),
        QString::fromStdString(lowerThird.subtitle), {}, QStringLiteral("lowerThirdSubtitle"));
    // Both fields redraw the preview on every keystroke.
    connect(_title, &QLineEdit::textChanged, this, &LowerThirdDialog::_refresh);
    connect(_subtitle, &QLineEdit::textChanged, this, &LowerThirdDialog::_refresh);

    column->addWidget(
        EditorRows::heading(AppLocalizations::copy(QStringLiteral("Quick fill"), QStringLiteral("เติมด่วน")), page));
    auto* fills = new QWidget(page);
    fills->setObjectName(QStringLiteral("lowerThirdQuickFills"));
    auto* fillFlow = new FlowLayout(fills, 6);
    fillFlow->setContentsMargins(0, 0, 0, 0);
    const auto table = quickFills();
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        QPushButton* chip = themeButton(ButtonKind::outlined, table[static_cast<std::size_t>(row)].chip, fills);
        chip->setObjectName(QStringLiteral("lowerThirdQuickFill"));
        // row is captured by value, so each chip fills from its own table entry.
        connect(chip, &QPushButton::clicked, this, [this, row]() { quickFill(row); });
        fillFlow->addWidget(chip);
    }
    column->addWidget(fills);

    // The row with the sync icon, the note and "Type manually"; _setAuto shows it only while a
    // caption mode other than none is active.
    _autoRow = new QWidget(page);
    _autoRow->setObjectName(QStringLiteral("lowerThirdAutoRow"));
    auto* autoLayout = new QHBoxLayout(_autoRow);
    autoLayout->setContentsMargins(0, 0, 0, 0);
    auto* sync = new QLabel(_autoRow);
    sync->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::sync, QColor::fromRgba(AppTheme::kPrimary), 18));
    autoLayout->addWidget(sync);
    _autoNote = new QLabel(_autoRow);
    _autoNote->setObjectName(QStringLiteral("lowerThirdAutoNote"));
    _autoNote->setWordWrap(true);
    _autoNote->setFont(AppTheme::font(TextRole::bodySmall));
    autoLayout->addWidget(_autoNote, 1);
    QPushButton* manual = themeButton(
        ButtonKind::text, AppLocalizations::copy(QStringLiteral("Type manually"), QStringLiteral("พิมพ์เอง")), _autoRow);
    manual->setObjectName(QStringLiteral("lowerThirdTypeManually"));
    // Switching back to none re-enables the subtitle field and hides this row.
    connect(manual, &QPushButton::clicked, this, [this]() { _setAuto(LowerThirdAuto::none); });
    autoLayout->addWidget(manual);
    column->addWidget(_autoRow);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(0xFFE3E5EE)));
    column->addWidget(divider);
    column->addWidget(EditorRows::heading(AppLocalizations::copy(QStringLiteral("Style"), QStringLiteral("สไตล์")), page));
    std::vector<QString> styleLabels;
    int selectedStyle = 0;
    for (std::size_t index = 0; index < kLowerThirdStyles.size(); ++index) {
        styleLabels.push_back(lowerThirdStyleLabel(kLowerThirdStyles[index]));
        if (kLowerThirdStyles[index] == _style)
            selectedStyle = static_cast<int>(index);
    }
    column->addWidget(EditorRows::choiceChips(styleLabels, selectedStyle, QStringLiteral("lowerThirdStyle"),
                                              [this](int index) {
                                                  // The index comes from the chip's button id, always
                                                  // 0 to 3 here.
                                                  _style = kLowerThirdStyles[static_cast<std::size_t>(index)];
                                                  _refresh();
                                              }));
    column->addWidget(
        EditorRows::heading(AppLocalizations::copy(QStringLiteral("Accent color"), QStringLiteral("สีเน้น")), page));
    _picker = new OverlayColorPicker(
        _accent,
        [this](std::int64_t value) {
            _accent = value;
            _picker->setValue(value);
            _refresh();
        },
        OverlayColors::kDefaultAccent, page);
    column->addWidget(_picker);
    // The slider only stores the scale; the preview is not redrawn for it.
    column->addWidget(new SizeSlider(_scale, [this](double scale) { _scale = scale; }, page));
    _preview = new GraphicsPreview(kLowerThirdPreviewHeight, Qt::AlignLeft, page);
    column->addWidget(_preview);
    _enabled = EditorRows::switchRow(
        page, column, AppLocalizations::copy(QStringLiteral("Show on program"), QStringLiteral("แสดงบนจอ Program")), {},
        lowerThird.shown, QStringLiteral("lowerThirdShow"));
    // Called after the last row so the fitted height covers every row.
    EditorRows::fitScrollColumn(column);

    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("lowerThirdCancel")),
            &QPushButton::clicked, this, &QDialog::reject);
    // result() travels inside a QVariant, which relies on the metatype declaration of
    // ProgramLowerThird in the header.
    connect(addAction(ButtonKind::text, WidgetTexts::ok(), QStringLiteral("lowerThirdOk")), &QPushButton::clicked,
            this, [this]() { settle(QVariant::fromValue(result())); });
    // Runs last because it touches the subtitle, note, auto row and preview built above; it also
    // draws the first preview.
    _setAuto(_auto);
}

void LowerThirdDialog::quickFill(int row)
{
    const auto table = quickFills();
    // at() throws for a row outside 0 to 7 instead of reading past the table.
    const QuickFill& fill = table.at(static_cast<std::size_t>(row));
    _title->setText(fill.title);
    _subtitle->setText(fill.secondLine);
    // A quick fill also turns "Show on program" on.
    _enabled->setCheckedQuietly(true);
    // The mode is set after the texts, so the subtitle's enabled state and the final preview
    // follow the fill's mode.
    _setAuto(fill.autoText);
}

void LowerThirdDialog::_setAuto(LowerThirdAuto autoText)
{
    _auto = autoText;
    // The subtitle is editable only without an automatic caption; in the auto modes typed text
    // stays in the field but result() drops it.
    _subtitle->setEnabled(_auto == LowerThirdAuto::none);
    switch (_auto) {
    case LowerThirdAuto::none:
        // The note keeps its last text here, but the row holding it is hidden a few lines below.
        _subtitle->setPlaceholderText({});
        break;
    case LowerThirdAuto::nowPlaying:
        _subtitle->setPlaceholderText(
            AppLocalizations::copy(QStringLiteral("Auto: current track"), QStringLiteral("อัตโนมัติ: เพลงที่เล่นอยู่")));
        _autoNote->setText(AppLocalizations::copy(QStringLiteral("Subtitle auto-fills from the current track"),
                                                  QStringLiteral("คำบรรยายดึงจากเพลงที่เล่นอยู่")));
        break;
    case LowerThirdAuto::upNext:
        _subtitle->setPlaceholderText(
            AppLocalizations::copy(QStringLiteral("Auto: next in queue"), QStringLiteral("อัตโนมัติ: เพลงถัดไปในคิว")));
        _autoNote->setText(AppLocalizations::copy(QStringLiteral("Subtitle auto-fills from the next in queue"),
                                                  QStringLiteral("คำบรรยายดึงจากเพลงถัดไปในคิว")));
        break;
    }
    _autoRow->setVisible(_auto != LowerThirdAuto::none);
    _refresh();
}

void LowerThirdDialog::_refresh()
{
    const QString title = _title->text().trimmed();
    QString secondLine = _subtitle->text().trimmed();
    // Example: in the now-playing mode the preview's second line reads "Now playing" whatever the
    // subtitle field holds.
    if (_auto == LowerThirdAuto::nowPlaying)
        secondLine = AppLocalizations::copy(QStringLiteral("Now playing"), QStringLiteral("กำลังเล่น"));
    else if (_auto == LowerThirdAuto::upNext)
        secondLine = AppLocalizations::copy(QStringLiteral("Up next"), QStringLiteral("ลำดับถัดไป"));
    // An empty title previews the placeholder "Title" so the bar is still drawn. The shared
    // pointer keeps the bar alive inside the drawing function after this call returns.
    const auto bar = std::make_shared<LowerThirdBar>(
        title.isEmpty() ? AppLocalizations::copy(QStringLiteral("Title"), QStringLiteral("ชื่อ")) : title, secondLine,
        _style, overlayColor(_accent, OverlayColors::kDefaultAccent));
    _preview->setDrawing(bar->size(), [bar](QPainter& painter, QPointF topLeft) { bar->paint(painter, topLeft); });
}

ProgramLowerThird LowerThirdDialog::result() const
{
    const std::string title = _title->text().trimmed().toStdString();
    // Fields not named here keep the values of the lower third the dialog was opened with.
    return _given.copyWith({.title = title,
                            .subtitle = _auto == LowerThirdAuto::none ? _subtitle->text().trimmed().toStdString()
                                                                      : std::string(),
                            .autoText = _auto,
                            .shown = _enabled->isChecked() && !title.empty(),
                            .style = _style,
                            .scale = _scale,
                            .accentColor = _accent});
}

QCoro::Task<std::optional<ProgramLowerThird>> LowerThirdDialog::ask(QWidget* context, ProgramLowerThird lowerThird)
{
    auto* dialog = new LowerThirdDialog(lowerThird);
    dialog->present(context);
    // Looked up by object name; this is the title field built in the constructor.
    dialog->findChild<QLineEdit*>(QStringLiteral("lowerThirdTitle"))->setFocus();
    co_return co_await awaitAnswer<ProgramLowerThird>(dialog);
}

}  // namespace vlm::app
