/*
 * Draws one node card for the Main panel's list and keeps its children in place across updates.
 * The constructor builds the children once. setValues stores the whole Values struct and derives
 * which head, tags, camera list, switches and pairing buttons show, so the owner can refresh the
 * card repeatedly. Camera rows sit in a map keyed by camera id and are reused, reordered and
 * pruned by _applyCameras. Click handlers read _values at click time, and paintEvent picks the bar
 * colour from the program and selection flags.
 */
#include "views/screens/camera/panels/remote_node_panel.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/mini_tag.h"
#include "views/screens/camera/output/camera_card_painting.h"
#include "views/screens/camera/output/camera_control_rules.h"
#include "views/screens/camera/output/keyed_widgets.h"
#include "views/screens/camera/panels/panel_texts.h"
#include "views/screens/camera/panels/remote_camera_row.h"
#include "views/screens/camera/panels/remote_node_action_bar_compact.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <set>

namespace vlm::app {

namespace {

constexpr int kPairButtonMaximum = 240;
// These values set the tag row's left-to-right order. tagCount must stay last, because it sizes
// both _tags and the table built in setValues.
enum TagIndex { programTag, staleTag, needsPairingTag, pairingTag, previewTag, micTag, tagCount };

}  // namespace

RemoteNodePanel::RemoteNodePanel(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // The bar width is added to the left margin so content sits beside the bar that paintBarCard
    // draws.
    column->setContentsMargins(CameraCardPainting::kBarWidth + 12, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    _thisDevice = new MiniTag(QString(), CameraPalette::kMuted, this);
    // This tag replaces the status icon when the card shows the local Main.
    _thisDevice->setValues(PanelTexts::thisDevice(), CameraPalette::kAccent);
    head->addWidget(_thisDevice, 0, Qt::AlignTop);
    _icon = new QLabel(this);
    head->addWidget(_icon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    _name = new ElidedLabel(this);
    _name->setTextFormat(Qt::PlainText);
    _name->setStyleSheet(QStringLiteral("font-weight: 700;"));
    names->addWidget(_name);
    _secondLine = new ElidedLabel(this);
    _secondLine->setTextFormat(Qt::PlainText);
    _secondLine->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    names->addWidget(_secondLine);
    head->addLayout(names, 1);
    column->addLayout(head);

    auto* tagRow = new QHBoxLayout;
    tagRow->setSpacing(6);
    // Tags are created once, empty and muted; setValues fills and shows them.
    for (int index = 0; index < tagCount; ++index) {
        auto* tag = new MiniTag(QString(), CameraPalette::kMuted, this);
        tagRow->addWidget(tag);
        _tags.push_back(tag);
    }
    tagRow->addStretch();
    column->addLayout(tagRow);

    _cameraBox = new QWidget(this);
    _cameraBox->setObjectName(QStringLiteral("nodeCameraBox"));
    _cameraBox->setAttribute(Qt::WA_StyledBackground);
    _cameraBox->setStyleSheet(QStringLiteral("#nodeCameraBox { background: #F0F2FA; border-radius: 10px; }"));
    _cameraLayout = new QVBoxLayout(_cameraBox);
    _cameraLayout->setContentsMargins(4, 4, 4, 4);
    _cameraLayout->setSpacing(2);
    column->addWidget(_cameraBox);
    // The text is set once here. The line is shown only for a paired node with no cameras.
    _addUrl = new QLabel(PanelTexts::addCameraUrl(), this);
    _addUrl->setWordWrap(true);
    _addUrl->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 12px;"));
    column->addWidget(_addUrl);
    _actions = new RemoteNodeActionBarCompact(this);
    column->addWidget(_actions);

    auto* buttons = new QHBoxLayout;
    _unpair = themeButton(ButtonKind::text, PanelTexts::unpair(), this, ButtonTone::destructive);
    _unpair->setIcon(GlyphIcon::icon(GlyphIcon::Kind::block, QColor(0xFFD63031)));
    buttons->addWidget(_unpair);
    buttons->addStretch();
    _pair = themeButton(ButtonKind::outlined, PanelTexts::pair(), this);
    _pair->setMaximumWidth(kPairButtonMaximum);
    _pair->setToolTip(PanelTexts::pairTooltip());
    buttons->addWidget(_pair);
    column->addLayout(buttons);
    // Both lambdas look up _values when clicked, so a later setValues swaps the callbacks without
    // reconnecting.
    connect(_unpair, &QPushButton::clicked, this, [this]() { if (_values.onUnpair) _values.onUnpair(); });
    connect(_pair, &QPushButton::clicked, this, [this]() { if (_values.onPair) _values.onPair(); });
}

void RemoteNodePanel::setValues(Values values)
{
    _values = std::move(values);
    const LocalCameraNode& node = _values.node;
    // The local Main is never stale. A remote node is stale when isNodeFresh rejects it at nowMs.
    const bool stale = !_values.isLocalMain && !isNodeFresh(node, _values.nowMs);
    const bool hasSource = canWatchCamera(node.activeCamera());
    // Going live needs a watchable active camera and a reachable node. Cut also needs preview on
    // and live off, the same condition as the Preview tag.
    const bool canGoLive = hasSource && _values.isReachable;
    const bool canCut = canGoLive && node.previewEnabled && !node.liveEnabled;

    _thisDevice->setVisible(_values.isLocalMain);
    _icon->setVisible(!_values.isLocalMain);
    if (!_values.isLocalMain) {
        // Being on program outranks being paired, and paired outranks unpaired; the icon and its
        // colour follow the same order.
        const GlyphIcon::Kind icon = _values.isOnProgram ? GlyphIcon::Kind::liveTv
                                     : node.isPaired     ? GlyphIcon::Kind::sync
                                                         : GlyphIcon::Kind::desktop;
        const QRgb colour = _values.isOnProgram ? CameraPalette::kLive
                            : node.isPaired     ? CameraPalette::kAccent
                                                : CameraPalette::kMuted;
        _icon->setPixmap(GlyphIcon::pixmap(icon, QColor::fromRgba(colour), 20));
    }
    _name->setFullText(QString::fromStdString(node.name));
    if (_values.isLocalMain) {
        _secondLine->setFullText(PanelTexts::localCameraCount(int(node.cameras.size())));
    } else {
        // The age is rounded to whole seconds and clamped at zero. For example, 2600 ms ago gives
        // 3, while a lastSeenMs 1600 ms ahead of nowMs gives -2, clamped to 0.
        const long long seconds = std::max(0LL, std::llround(double(_values.nowMs - node.lastSeenMs) / 1000.0));
        _secondLine->setFullText(QString::fromStdString(node.endpointLabel()) + PanelTexts::separator() +
                                 PanelTexts::lastSeen(seconds));
    }

    // This table is indexed by TagIndex, so its entries must follow the enum order; each entry is
    // applied to the tag at the same index.
    const struct {
        bool shown;
        QString text;
        QRgb colour;
    } tags[tagCount] = {
        {_values.isOnProgram, PanelTexts::program(), CameraPalette::kLive},
        {stale, PanelTexts::stale(), CameraPalette::kWarning},
        {!node.isPaired, PanelTexts::needsPairing(), CameraPalette::kMuted},
        {_values.isPairing, PanelTexts::pairRequestSent(), CameraPalette::kWarning},
        {node.previewEnabled && !node.liveEnabled, PanelTexts::preview(), CameraPalette::kAccent},
        {true, PanelTexts::mic(node.micEnabled), node.micEnabled ? CameraPalette::kMicGreen : CameraPalette::kMuted},
    };
    for (int index = 0; index < tagCount; ++index) {
        // Hidden tags keep their old text, and tags() skips them by checking visibility.
        _tags[index]->setVisible(tags[index].shown);
        if (tags[index].shown)
            _tags[index]->setValues(tags[index].text, tags[index].colour);
    }

    // A paired node with cameras shows the camera list and switches. A paired node without cameras
    // shows the add-URL hint. An unpaired node shows none of these.
    const bool hasCameras = !node.cameras.empty();
    _cameraBox->setVisible(node.isPaired && hasCameras);
    _addUrl->setVisible(node.isPaired && !hasCameras);
    _actions->setVisible(node.isPaired && hasCameras);
    // Rows and switches are refreshed only while visible; while hidden they keep their last
    // values, and cameraRow returns null for them.
    if (node.isPaired && hasCameras) {
        _applyCameras(_values.isReachable);
        _actions->setValues(node, {.canPreview = _values.isReachable,
                                   .canGoLive = canGoLive,
                                   .canMic = _values.isReachable,
                                   .canCut = canCut,
                                   .onMic = _values.onMic,
                                   .onPreview = _values.onPreview,
                                   .onLive = _values.onLive,
                                   .onCut = _values.onCut});
    }
    // Unpair needs a paired node and a handler. Pair shows only for unpaired nodes and is disabled
    // without onPair.
    _unpair->setVisible(node.isPaired && bool(_values.onUnpair));
    _pair->setVisible(!node.isPaired);
    _pair->setText(buttonLabel(_values.isPairing ? PanelTexts::pairRequestSent() : PanelTexts::pair()));
    _pair->setIcon(GlyphIcon::icon(_values.isPairing ? GlyphIcon::Kind::solidHourglass : GlyphIcon::Kind::sync,
                                   QColor::fromRgba(CameraPalette::kAccent)));
    _pair->setEnabled(bool(_values.onPair));
    // Repaints the bar, whose colour depends on isOnProgram and isSelected.
    update();
}

void RemoteNodePanel::_applyCameras(bool isReachable)
{
    const LocalCameraNode& node = _values.node;
    const LocalCameraSource* active = node.activeCamera();
    // Only the first camera with a given id gets a row; later duplicates are skipped, so each id
    // maps to one row.
    std::set<std::string> seen;
    int position = 0;
    for (const LocalCameraSource& camera : node.cameras) {
        if (!seen.insert(camera.id).second)
            continue;
        // operator[] inserts a null entry for a new id, which is then filled with a row owned by
        // _cameraBox.
        RemoteCameraRow*& row = _rows[camera.id];
        if (!row)
            row = new RemoteCameraRow(_cameraBox);
        std::function<void()> onSelect;
        // An unreachable node or a missing handler gives an empty callback, which disables the
        // row. The lambda captures copies of the handler and id, so it does not depend on later
        // changes to _values.
        if (isReachable && _values.onSelectCamera)
            onSelect = [onSelectCamera = _values.onSelectCamera, id = camera.id]() { onSelectCamera(id); };
        row->setValues(camera, active && active->id == camera.id, std::move(onSelect));
        // A row is moved only when its index differs, which keeps rows in node.cameras order
        // without re-inserting rows already in place. A new row is not yet in the layout, so
        // indexOf returns -1 and the row gets inserted.
        if (_cameraLayout->indexOf(row) != position) {
            _cameraLayout->removeWidget(row);
            _cameraLayout->insertWidget(position, row);
        }
        ++position;
    }
    deleteUnseen(_rows, seen);
}

QStringList RemoteNodePanel::tags() const
{
    QStringList shown;
    for (MiniTag* tag : _tags) {
        if (!tag->isHidden())
            shown.append(tag->text());
    }
    return shown;
}

QString RemoteNodePanel::name() const
{
    return _name->fullText();
}

QString RemoteNodePanel::secondLine() const
{
    return _secondLine->fullText();
}

RemoteCameraRow* RemoteNodePanel::cameraRow(const std::string& cameraId) const
{
    const auto found = _rows.find(cameraId);
    // Returns null for an unknown id, and also whenever the camera list is hidden.
    return found == _rows.end() || _cameraBox->isHidden() ? nullptr : found->second;
}

bool RemoteNodePanel::showsCameras() const
{
    return !_cameraBox->isHidden();
}

bool RemoteNodePanel::showsAddUrlLine() const
{
    return !_addUrl->isHidden();
}

void RemoteNodePanel::mouseReleaseEvent(QMouseEvent* event)
{
    // A left-button release on the card calls onSelect; other buttons do nothing.
    if (event->button() == Qt::LeftButton && _values.onSelect)
        _values.onSelect();
}

void RemoteNodePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Being on program outranks being selected; otherwise the bar takes the faint border colour.
    const QRgb bar = _values.isOnProgram ? CameraPalette::kLive
                     : _values.isSelected ? CameraPalette::kAccent
                                          : CameraPalette::kFaintBorder;
    CameraCardPainting::paintBarCard(painter, rect(), QColor::fromRgba(bar), 14);
}

}  // namespace vlm::app
