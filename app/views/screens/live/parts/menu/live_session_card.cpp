/*
 * Builds the Session card: a header whose record button runs the openRecordings callback, then
 * four LiveSessionRow lines for program, preview, microphone and RTMP. setCamera fills the first
 * three from the local camera state, and setBroadcast fills the RTMP line. The constructor runs
 * both once with empty states, so every row starts with a value. Each row shows a value and a
 * coloured dot and remembers the dot colour so it can be read back.
 */
#include "views/screens/live/parts/menu/live_session_card.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/menu/menu_card_parts.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

QString activeCameraName(const std::optional<LocalCameraNode>& node)
{
    // A missing node and a node with no active camera both read as a dash.
    const LocalCameraSource* camera = node ? node->activeCamera() : nullptr;
    return camera ? QString::fromStdString(camera->name) : QStringLiteral("-");
}

}  // namespace

LiveSessionRow::LiveSessionRow(const QString& label, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    _dot = new QLabel(this);
    // 8 px square with a 4 px radius, so the dot draws as a circle.
    _dot->setFixedSize(8, 8);
    row->addWidget(_dot);
    auto* name = new QLabel(label, this);
    name->setStyleSheet(QStringLiteral("font-size: 12px;"));
    row->addWidget(name, 1);
    _value = new QLabel(this);
    _value->setTextFormat(Qt::PlainText);
    _value->setStyleSheet(QStringLiteral("font-weight: 700;"));
    _value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(_value);
    setValue(QStringLiteral("-"), ViewStyle::kGrey);
}

void LiveSessionRow::setValue(const QString& value, QRgb dotColour)
{
    _value->setText(value);
    // Stored so dotColour() can report it, since the dot label only holds a stylesheet.
    _dotColour = dotColour;
    _dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(ViewStyle::css(dotColour)));
}

QString LiveSessionRow::value() const
{
    return _value->text();
}

LiveSessionCard::LiveSessionCard(std::function<void()> openRecordings, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sessionCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    QLabel* icon = menuCardIcon(content);
    setMenuCardIcon(icon, GlyphIcon::Kind::checkCircle, ViewStyle::kPurple);
    header->addWidget(icon);
    header->addWidget(menuCardTitle(AppLocalizations::copy(QStringLiteral("Session"), QStringLiteral("รอบออกอากาศ")), content), 1);
    auto* record = new QToolButton(content);
    record->setObjectName(QStringLiteral("sessionRecord"));
    record->setIcon(GlyphIcon::icon(GlyphIcon::Kind::dot, QColor::fromRgba(ViewStyle::kRed)));
    record->setAutoRaise(true);
    record->setToolTip(AppLocalizations::copy(QStringLiteral("Record"), QStringLiteral("อัดเสียง")));
    // The callback is moved into the lambda; if it is empty, the button does nothing.
    connect(record, &QToolButton::clicked, this, [openRecordings = std::move(openRecordings)]() {
        if (openRecordings)
            openRecordings();
    });
    header->addWidget(record);
    column->addLayout(header);
    _program = new LiveSessionRow(QStringLiteral("Program"), content);
    _preview = new LiveSessionRow(QStringLiteral("Preview"), content);
    _microphone = new LiveSessionRow(AppLocalizations::copy(QStringLiteral("Microphone"), QStringLiteral("ไมโครโฟน")), content);
    _rtmp = new LiveSessionRow(QStringLiteral("RTMP"), content);
    for (LiveSessionRow* row : {_program, _preview, _microphone, _rtmp})
        column->addWidget(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(menuCardFrame(content, this));
    // Runs after all four rows exist, filling them before real state arrives.
    setCamera({});
    setBroadcast({});
}

void LiveSessionCard::setCamera(const LocalCameraVmState& camera)
{
    const std::optional<LocalCameraNode> program = camera.programNode();
    // Program turns red only when its node is live-enabled; otherwise the name still shows, with a
    // grey dot.
    _program->setValue(activeCameraName(program), program && program->liveEnabled ? ViewStyle::kRed : ViewStyle::kGrey);
    const std::optional<LocalCameraNode> preview = camera.previewNode();
    // Preview works the same way, using purple and previewEnabled.
    _preview->setValue(activeCameraName(preview), preview && preview->previewEnabled ? ViewStyle::kPurple : ViewStyle::kGrey);
    // The first visible node with its microphone on names the row, and the method returns there,
    // so later nodes with a mic on are not shown.
    for (const LocalCameraNode& node : camera.visibleNodes()) {
        if (node.micEnabled) {
            _microphone->setValue(QString::fromStdString(node.name), ViewStyle::kGreen);
            return;
        }
    }
    // Reached only when no visible node has its microphone on.
    _microphone->setValue(AppLocalizations::copy(QStringLiteral("Mic off"), QStringLiteral("ไมค์ปิด")), ViewStyle::kGrey);
}

void LiveSessionCard::setBroadcast(const BroadcastVmState& broadcast)
{
    const int live = broadcast.liveCount();
    // Live channels over all channels. For example, 2 live of 3 reads 2/3 with a red dot, and 0 of
    // 3 reads 0/3 with a grey one.
    _rtmp->setValue(QStringLiteral("%1/%2").arg(live).arg(broadcast.channels.size()), live > 0 ? ViewStyle::kRed : ViewStyle::kGrey);
}

}  // namespace vlm::app
