/*
 * Builds a card for one LAN node from a snapshot and paints its background and left stripe itself.
 * From top to bottom it shows a name line, an endpoint and last-seen line, camera chips, a control
 * row for paired nodes that are still fresh, and a Pair button; each part appears only when its
 * condition holds. Buttons, and a click on the card, call the matching Actions callback. Toggles
 * send the opposite of the node's state at build time, so the card relies on being rebuilt after
 * each change.
 */
#include "views/screens/live/parts/sources/compact_remote_node.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "viewmodels/camera/quick_preset_rules.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {
namespace {

// The caller picks the glyph colour, so a toggle that is on can be tinted.
QToolButton* remoteNodeToggle(GlyphIcon::Kind icon, const QColor& colour, const QString& tooltip, const QString& name,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(GlyphIcon::icon(icon, colour));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

QString CompactRemoteNode::lastSeenText(std::int64_t ageMs)
{
    // Whole seconds, truncated: 2999 ms reads 2s and 3000 ms reads 3s.
    const qint64 seconds = std::max<std::int64_t>(0, ageMs) / 1000;
    return AppLocalizations::copy(QStringLiteral("Last seen %1s ago"), QStringLiteral("เห็นล่าสุด %1 วินาทีก่อน")).arg(seconds);
}

CompactRemoteNode::CompactRemoteNode(const LocalCameraNode& node, std::int64_t nowMs, bool isSelected, bool isOnProgram,
                                     Actions actions, QWidget* parent)
    : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QString::fromStdString("remoteNode:" + node.id));
    setCursor(Qt::PointingHandCursor);
    // Program wins over selection, so a node that is both gets red. Any other node gets a faint
    // white stripe.
    _stripe = isOnProgram ? QColor::fromRgba(ViewStyle::kRed)
              : isSelected ? QColor::fromRgba(ViewStyle::kPurple)
                           : QColor(255, 255, 255, 40);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 8, 8);
    column->setSpacing(6);

    auto* first = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // Paired nodes show the compare-arrows glyph and others the desktop glyph; the Pair button
    // uses the same compare-arrows glyph.
    icon->setPixmap(GlyphIcon::pixmap(node.isPaired ? GlyphIcon::Kind::compareArrows : GlyphIcon::Kind::desktop,
                                      QColor(255, 255, 255, 200), 16));
    first->addWidget(icon);
    auto* name = new ElidedLabel(this);
    name->setObjectName(QStringLiteral("remoteNodeName"));
    name->setTextFormat(Qt::PlainText);
    name->setFullText(QString::fromStdString(node.name));
    name->setStyleSheet(QStringLiteral("color: white; font-weight: 700;"));
    first->addWidget(name, 1);
    if (node.isPaired) {
        auto* paired = new QLabel(AppLocalizations::copy(QStringLiteral("Paired"), QStringLiteral("Pair แล้ว")), this);
        paired->setObjectName(QStringLiteral("remoteNodePaired"));
        paired->setStyleSheet(QStringLiteral("background: rgba(46,213,115,36); color: #2ED573; border-radius: 6px;"
                                             " font-size: 10px; font-weight: 700; padding: 1px 6px;"));
        first->addWidget(paired);
    }
    column->addLayout(first);

    // nowMs comes from the caller's state, not from a clock read here, so the shown age changes
    // only when the card is rebuilt with a newer nowMs.
    const std::int64_t ageMs = nowMs - node.lastSeenMs;
    auto* seen = new QLabel(QString::fromStdString(node.endpointLabel()) + QStringLiteral("  ·  ") + lastSeenText(ageMs), this);
    seen->setObjectName(QStringLiteral("remoteNodeSeen"));
    // The endpoint label also comes from the node, so this line is kept as plain text too.
    seen->setTextFormat(Qt::PlainText);
    seen->setStyleSheet(QStringLiteral("color: #9AA0A6; font-size: 11px;"));
    column->addWidget(seen);

    if (!node.cameras.empty()) {
        // The chips sit in their own child widget, which is added to the column as a single item.
        auto* chips = new QWidget(this);
        auto* flow = new FlowLayout(chips, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const LocalCameraSource& camera : node.cameras) {
            auto* chip = new QPushButton(GlyphIcon::icon(camera.kind == LocalCameraSourceKind::deviceCamera
                                                             ? GlyphIcon::Kind::videocam
                                                             : GlyphIcon::Kind::broadcast,
                                                         Qt::white),
                                         buttonLabel(QString::fromStdString(camera.name)), chips);
            chip->setObjectName(QString::fromStdString("remoteNodeCamera:" + camera.id));
            chip->setCursor(Qt::PointingHandCursor);
            chip->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,18); color: white; border: none;"
                                               " border-radius: 10px; padding: 3px 10px; font-size: 11px; }"));
            const std::string cameraId = camera.id;
            // Chips are built for unpaired and stale nodes too; only the camera id is captured.
            connect(chip, &QPushButton::clicked, this, [this, cameraId]() {
                if (_actions.selectCamera)
                    _actions.selectCamera(cameraId);
            });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    // Controls need both pairing and freshness. A paired node that has gone quiet keeps its chips
    // but loses mic, preview, live and unpair.
    if (node.isPaired && isNodeFresh(node, nowMs)) {
        auto* controls = new QHBoxLayout;
        controls->setSpacing(4);
        // Each toggle shows the action it will take. With the mic on, the glyph is mic-off in
        // green and the tooltip says stop.
        QToolButton* mic = remoteNodeToggle(node.micEnabled ? GlyphIcon::Kind::micOff : GlyphIcon::Kind::mic,
                                      node.micEnabled ? QColor::fromRgba(ViewStyle::kGreen) : QColor(255, 255, 255, 200),
                                      node.micEnabled ? AppLocalizations::copy(QStringLiteral("Stop mic"), QStringLiteral("ปิดไมค์"))
                                                      : AppLocalizations::copy(QStringLiteral("Start mic"), QStringLiteral("เปิดไมค์")),
                                      QStringLiteral("remoteNodeMic"), this);
        // on is fixed when the card is built. With the mic off, a press sends setMic(true), and a
        // second press before a rebuild sends true again.
        connect(mic, &QToolButton::clicked, this, [this, on = !node.micEnabled]() {
            if (_actions.setMic)
                _actions.setMic(on);
        });
        controls->addWidget(mic);
        QToolButton* preview = remoteNodeToggle(
            node.previewEnabled ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye,
            node.previewEnabled ? QColor::fromRgba(ViewStyle::kPurple) : QColor(255, 255, 255, 200),
            node.previewEnabled ? AppLocalizations::copy(QStringLiteral("Stop preview"), QStringLiteral("หยุด Preview"))
                                : AppLocalizations::copy(QStringLiteral("Start preview"), QStringLiteral("เริ่ม Preview")),
            QStringLiteral("remoteNodePreview"), this);
        connect(preview, &QToolButton::clicked, this, [this, on = !node.previewEnabled]() {
            if (_actions.setPreview)
                _actions.setPreview(on);
        });
        controls->addWidget(preview);
        controls->addStretch(1);
        // While the node is live, the button takes the destructive tone and a stop glyph;
        // otherwise it shows the broadcast glyph.
        QPushButton* live = themeButton(ButtonKind::outlined,
                                        node.liveEnabled ? AppLocalizations::copy(QStringLiteral("Stop live"), QStringLiteral("หยุด Live"))
                                                         : AppLocalizations::copy(QStringLiteral("Go live"), QStringLiteral("เริ่ม Live")),
                                        this, node.liveEnabled ? ButtonTone::destructive : ButtonTone::normal);
        live->setObjectName(QStringLiteral("remoteNodeLive"));
        live->setIcon(GlyphIcon::icon(node.liveEnabled ? GlyphIcon::Kind::stop : GlyphIcon::Kind::broadcast));
        connect(live, &QPushButton::clicked, this, [this, on = !node.liveEnabled]() {
            if (_actions.setLive)
                _actions.setLive(on);
        });
        controls->addWidget(live);
        // Unpair appears only when the callback is set, and only inside the paired-and-fresh
        // controls. Its lambda calls it unchecked because this test has already passed and
        // _actions is not changed after construction.
        if (_actions.unpair) {
            QPushButton* unpair = themeButton(ButtonKind::text,
                                              AppLocalizations::copy(QStringLiteral("Unpair"), QStringLiteral("ยกเลิกการจับคู่")),
                                              this, ButtonTone::destructive);
            unpair->setObjectName(QStringLiteral("remoteNodeUnpair"));
            connect(unpair, &QPushButton::clicked, this, [this]() { _actions.unpair(); });
            controls->addWidget(unpair);
        }
        column->addLayout(controls);
    }
    // Pair depends only on whether the callback is set, so the caller's own test decides whether
    // it appears.
    if (_actions.pair) {
        QPushButton* pair = themeButton(ButtonKind::outlined, QStringLiteral("Pair"), this);
        pair->setObjectName(QStringLiteral("remoteNodePair"));
        pair->setIcon(GlyphIcon::icon(GlyphIcon::Kind::compareArrows));
        connect(pair, &QPushButton::clicked, this, [this]() { _actions.pair(); });
        column->addWidget(pair);
    }
}

void CompactRemoteNode::mouseReleaseEvent(QMouseEvent* event)
{
    // Select fires only on a left release inside the card, so pressing and dragging off the card
    // does nothing. Releases on child buttons go to those buttons instead.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _actions.select)
        _actions.select();
}

void CompactRemoteNode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // First a faint rounded fill over the whole card, then a 4-pixel stripe down the left edge;
    // the 14-pixel left margin keeps content clear of the stripe.
    painter.setBrush(QColor(255, 255, 255, 10));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setBrush(_stripe);
    painter.drawRoundedRect(QRectF(0, 0, 4, height()), 2, 2);
}

}  // namespace vlm::app
