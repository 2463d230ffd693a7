#include "recording_row.h"

#include "l10n/app_localizations.h"
#include "recordings_texts.h"
#include "scrub_bar.h"
#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/popup_menu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kPlaySize = 40;

QLabel* tinyMeta(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(ViewStyle::scaled(label->font(), 0.82));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    return label;
}

}  // namespace

RecordingRow::RecordingRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingRow"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 8, 10);
    outer->setSpacing(4);
    auto* line = new QHBoxLayout();
    line->setSpacing(10);
    _play = new QToolButton(this);
    _play->setObjectName(QStringLiteral("recordingPlay"));
    _play->setFixedSize(kPlaySize, kPlaySize);
    _play->setIconSize(QSize(22, 22));
    _play->setAutoRaise(true);
    connect(_play, &QToolButton::clicked, this, [this]() { emit playRequested(_values.file); });
    line->addWidget(_play);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _name = new ElidedLabel(this);
    _name->setObjectName(QStringLiteral("recordingName"));
    _name->setFont(ViewStyle::scaled(_name->font(), 1.0, QFont::Bold));
    texts->addWidget(_name);
    auto* meta = new QHBoxLayout();
    meta->setSpacing(12);
    _kind = tinyMeta(this, QStringLiteral("recordingKind"));
    _kind->setText(AppLocalizations::copy(QStringLiteral("Recorded mix"), QStringLiteral("Mix ที่อัดไว้")));
    _size = tinyMeta(this, QStringLiteral("recordingSize"));
    _date = tinyMeta(this, QStringLiteral("recordingDate"));
    meta->addWidget(_kind);
    meta->addWidget(_size);
    meta->addWidget(_date);
    meta->addStretch(1);
    texts->addLayout(meta);
    line->addLayout(texts, 1);
    _menuButton = new QToolButton(this);
    _menuButton->setObjectName(QStringLiteral("recordingMenu"));
    _menuButton->setAutoRaise(true);
    _menuButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more, ViewStyle::color(ViewStyle::kGrey)));
    connect(_menuButton, &QToolButton::clicked, this, [this]() { openMenu(); });
    line->addWidget(_menuButton);
    outer->addLayout(line);
    _scrub = new ScrubBar(this);
    // Under the name: the play control's width and the gap.
    _scrub->setContentsMargins(kPlaySize + 10, 0, 8, 0);
    connect(_scrub, &ScrubBar::seekRequested, this, &RecordingRow::seekRequested);
    outer->addWidget(_scrub);
    _scrub->hide();
}

void RecordingRow::setValues(const RecordingRowValues& values)
{
    const bool first = !_shown;
    _shown = true;
    const bool previewChanged = first || values.isPreviewFile != _values.isPreviewFile;
    _values = values;
    _name->setFullText(QString::fromStdString(values.file.fileName));
    _size->setText(FormatUtils::formatFileSize(values.file.sizeBytes));
    _date->setText(RecordingsTexts::recordedAt(values.file.createdAtMs));
    const QRgb playColor = ViewStyle::kPurple;
    _play->setIcon(GlyphIcon::icon(values.isPlaying ? GlyphIcon::Kind::pause : GlyphIcon::Kind::play,
                                   ViewStyle::color(values.canPlay ? playColor : ViewStyle::kGrey, values.canPlay ? 1.0 : 0.35)));
    _play->setEnabled(values.canPlay);
    if (!values.canPlay)
        _play->setToolTip(AppLocalizations::copy(QStringLiteral("Stop recording to listen"), QStringLiteral("หยุดอัดก่อนเปิดฟัง")));
    else if (values.isPlaying)
        _play->setToolTip(AppLocalizations::copy(QStringLiteral("Pause preview"), QStringLiteral("พักการฟัง")));
    else
        _play->setToolTip(AppLocalizations::copy(QStringLiteral("Listen"), QStringLiteral("เปิดฟัง")));
    _scrub->setVisible(values.isPreviewFile);
    if (values.isPreviewFile)
        _scrub->setValues(values.positionMs, values.lengthMs, true);
    if (previewChanged)
        update();
}

QString RecordingRow::metaText() const
{
    return _kind->text() + QLatin1Char(' ') + _size->text() + QLatin1Char(' ') + _date->text();
}

PopupMenu* RecordingRow::openMenu()
{
    auto* menu = new PopupMenu(this);
    menu->setObjectName(QStringLiteral("recordingRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const RecordedFile file = _values.file;
    connect(menu->addEntry(AppLocalizations::copy(QStringLiteral("Share"), QStringLiteral("แชร์")), QStringLiteral("share")),
            &QAction::triggered, this, [this, file]() { emit shareRequested(file); });
    QAction* rename =
        menu->addEntry(AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")), QStringLiteral("rename"));
    connect(rename, &QAction::triggered, this, [this, file]() { emit renameRequested(file); });
    menu->addSeparator();
    QAction* remove =
        menu->addDangerEntry(AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")), QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, file]() { emit deleteRequested(file); });
    // The file being written would be lost by a delete and moved under the writer by a rename.
    rename->setEnabled(!_values.isBeingRecorded);
    remove->setEnabled(!_values.isBeingRecorded);
    menu->popupBelow(_menuButton);
    return menu;
}

void RecordingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ViewStyle::color(ViewStyle::kGrey, 0.15), 1));
    painter.setBrush(_values.isPreviewFile ? ViewStyle::color(ViewStyle::kPurple, 0.06) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace vlm::app
