/*
 * Lays out the active-camera card. It has a tinted thumbnail carrying a kind icon and an Active
 * tag, a column with the elided name and detail over a wrapping row of tags, and a round edit
 * button. The constructor builds the widgets with empty text. setCamera fills them from a
 * LocalCameraSource, keeps a copy, and can be called again whenever the camera changes. The edit
 * button only re-emits editRequested; the card changes nothing itself.
 */
#include "local_camera_hero.h"

#include "models/camera/camera_text.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "views/screens/camera/cards/mini_tag.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Device cameras get the camera icon; every other kind gets the broadcast icon.
GlyphIcon::Kind heroKindIcon(LocalCameraSourceKind kind)
{
    return kind == LocalCameraSourceKind::deviceCamera ? GlyphIcon::Kind::videocam : GlyphIcon::Kind::broadcast;
}

}  // namespace

LocalCameraHero::LocalCameraHero(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("localCameraHero"));
    setStyleSheet(QStringLiteral("QFrame#localCameraHero { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(ViewStyle::css(CameraPalette::kAccent, 0.07), ViewStyle::css(CameraPalette::kAccent, 0.18)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);

    auto* thumbnail = new QFrame(this);
    thumbnail->setObjectName(QStringLiteral("heroThumbnail"));
    thumbnail->setFixedSize(86, 64);
    thumbnail->setStyleSheet(QStringLiteral("QFrame#heroThumbnail { background: %1; border: none; border-radius: 10px; }")
                                 .arg(ViewStyle::css(CameraPalette::kAccent, 0.12)));
    _thumbnailIcon = new QLabel(thumbnail);
    // The icon label is placed by geometry over the whole thumbnail rather than by a layout, so
    // the tag moved into its corner lies on top of it.
    _thumbnailIcon->setGeometry(0, 0, 86, 64);
    _thumbnailIcon->setAlignment(Qt::AlignCenter);
    // This tag is never hidden or changed; setCamera does not touch it.
    auto* activeTag = new MiniTag(LocalCameraTexts::active(), CameraPalette::kAccent, thumbnail);
    activeTag->move(4, 4);
    row->addWidget(thumbnail);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    _name = new ElidedLabel(this);
    _name->setObjectName(QStringLiteral("heroName"));
    _name->setFont(AppTheme::font(TextRole::titleSmall, 700));
    column->addWidget(_name);
    _detail = new ElidedLabel(this);
    _detail->setObjectName(QStringLiteral("heroDetail"));
    _detail->setFont(AppTheme::font(TextRole::bodySmall));
    _detail->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    column->addWidget(_detail);
    // The tags wrap rather than widen the card: the no-URL note alone is wider than a phone-sized sheet.
    auto* tags = new FlowLayout(nullptr, 6);
    // Kind and format tags start empty; setCamera gives them their text.
    _kindTag = new MiniTag(QString(), CameraPalette::kTeal, this);
    _formatTag = new MiniTag(QString(), CameraPalette::kMuted, this);
    // The no-URL tag has fixed text; setCamera only shows or hides it.
    _noUrlTag = new MiniTag(LocalCameraTexts::noStreamUrl(), CameraPalette::kWarning, this);
    tags->addWidget(_kindTag);
    tags->addWidget(_formatTag);
    tags->addWidget(_noUrlTag);
    column->addLayout(tags);
    // Stretch 1 gives the text column all the spare width, while the thumbnail and the button keep
    // their fixed sizes.
    row->addLayout(column, 1);

    _edit = new QToolButton(this);
    _edit->setObjectName(QStringLiteral("heroEdit"));
    _edit->setIcon(GlyphIcon::icon(GlyphIcon::Kind::pencil, ViewStyle::color(CameraPalette::kAccent)));
    _edit->setToolTip(LocalCameraTexts::editCamera());
    // The accessible name matches the tooltip, since the button shows only an icon.
    IconControl::setName(_edit, LocalCameraTexts::editCamera());
    _edit->setFixedSize(40, 40);
    _edit->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }")
                             .arg(ViewStyle::css(CameraPalette::kAccent, 0.12)));
    // A signal-to-signal connection: a click is forwarded as editRequested with nothing done in
    // between.
    connect(_edit, &QToolButton::clicked, this, &LocalCameraHero::editRequested);
    row->addWidget(_edit, 0, Qt::AlignVCenter);
}

void LocalCameraHero::setCamera(const LocalCameraSource& camera)
{
    _camera = camera;
    const bool isDevice = camera.kind == LocalCameraSourceKind::deviceCamera;
    // A device camera never counts as lacking a URL, because it is described by its device id.
    // Only a stream with a blank address gets the no-URL note and tag.
    const bool lacksUrl = !isDevice && isBlank(camera.streamUrl);
    _thumbnailIcon->setPixmap(GlyphIcon::pixmap(heroKindIcon(camera.kind), ViewStyle::color(CameraPalette::kAccent), 28));
    _name->setFullText(QString::fromStdString(camera.name));
    if (isDevice) {
        // An empty device id shows the default-camera hint instead.
        _detail->setFullText(camera.deviceId.empty() ? LocalCameraTexts::defaultCameraHint()
                                                     : QString::fromStdString(camera.deviceId));
    } else {
        // For a stream without an address, the note appears twice: in the detail line and in the
        // tag made visible below.
        _detail->setFullText(lacksUrl ? LocalCameraTexts::noStreamUrl() : shownStreamUrl(camera.streamUrl));
    }
    // The colours passed here match the constructor's, so only the text changes between cameras.
    _kindTag->setValues(isDevice ? LocalCameraTexts::deviceCamera() : LocalCameraTexts::externalStream(),
                        CameraPalette::kTeal);
    _formatTag->setValues(LocalCameraTexts::resolutionTag(QString::fromStdString(camera.resolution), camera.fps),
                          CameraPalette::kMuted);
    _noUrlTag->setVisible(lacksUrl);
}

}  // namespace vlm::app
