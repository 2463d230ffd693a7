/*
 * Lays out the hint as a stretch-centred column of icon, error line, protocol line and open button
 * over a light rounded background. setValues can be called again at any time to swap the error
 * text and address. The button emits openRequested with the address stored at click time;
 * openStreamExternally is the action that copies the address, opens it and announces the copy.
 */
#include "views/screens/camera/output/unsupported_stream_hint.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/theme_button.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Plain text, so an error or address containing markup is shown literally.
QLabel* centredHintLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

UnsupportedStreamHint::UnsupportedStreamHint(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    column->addStretch();
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocamOff, QColor::fromRgba(CameraPalette::kMuted), 24));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    _error = centredHintLabel(OutputTexts::unsupportedPreview(), this);
    _error->setStyleSheet(QStringLiteral("font-weight: 600;"));
    column->addWidget(_error);
    QLabel* protocol = centredHintLabel(OutputTexts::unsupportedProtocol(), this);
    protocol->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    column->addWidget(protocol);
    _open = themeButton(ButtonKind::outlined, OutputTexts::openStreamExternally(), this);
    _open->setIcon(GlyphIcon::icon(GlyphIcon::Kind::openInNew, QColor::fromRgba(CameraPalette::kAccent)));
    column->addWidget(_open, 0, Qt::AlignHCenter);
    column->addStretch();
    // _url is read when clicked, so the latest setValues decides the address sent.
    connect(_open, &QPushButton::clicked, this, [this]() { emit openRequested(_url); });
}

void UnsupportedStreamHint::setValues(const QString& error, const QString& url)
{
    // An empty error falls back to the generic unsupported-preview text.
    _error->setText(error.isEmpty() ? OutputTexts::unsupportedPreview() : error);
    _url = url;
    _open->setVisible(!url.isEmpty());
}

// Only the background is painted; the child widgets draw everything else.
void UnsupportedStreamHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(box, QColor::fromRgba(CameraPalette::kLightFill));
}

void openStreamExternally(QWidget* context, const QString& url)
{
    // The copy happens whatever openUrl does, since its result is not checked.
    QGuiApplication::clipboard()->setText(url);
    // TolerantMode accepts loosely formed addresses rather than rejecting them.
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
    // The notice is shown only when a messenger is found for the context widget; otherwise nothing
    // is announced.
    if (SnackMessenger* messenger = SnackMessenger::of(context))
        messenger->show(SnackMessage::timed(nullptr, OutputTexts::streamUrlCopied()));
}

}  // namespace vlm::app
