/*
 * Shows one stream address in an elided monospace label next to a copy button, all on a rounded
 * light fill. setUrl keeps the address as given and passes a converted form to the label. Clicking
 * the button copies the kept address to the clipboard. When a snack messenger is found for this
 * widget, it also posts a timed notice.
 */
#include "views/screens/camera/output/url_row.h"

#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/camera_source_subtitle.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace vlm::app {

UrlRow::UrlRow(QWidget* parent) : QWidget(parent), _label(new ElidedLabel(this)), _copy(new QToolButton(this))
{
    auto* row = new QHBoxLayout(this);
    // The left margin is 10 against 2 on the other sides, so the text keeps off the rounded edge
    // while the button sits close to the right edge.
    row->setContentsMargins(10, 2, 2, 2);
    row->setSpacing(4);
    // Plain text, so any characters in the address that look like markup are shown literally.
    _label->setTextFormat(Qt::PlainText);
    _label->setFont(ViewStyle::monospace(0.85));
    // A stretch of 1 gives the label all spare width, and the button keeps its own size.
    row->addWidget(_label, 1);
    _copy->setIcon(GlyphIcon::icon(GlyphIcon::Kind::copy, QColor::fromRgba(CameraPalette::kMuted)));
    _copy->setToolTip(OutputTexts::copyStreamUrl());
    _copy->setAutoRaise(true);
    row->addWidget(_copy);
    connect(_copy, &QToolButton::clicked, this, &UrlRow::_copyUrl);
}

void UrlRow::setUrl(const QString& url)
{
    // Only the label text goes through shownStreamUrl, which takes a std::string. _url stays
    // unchanged for url() and for copying.
    _url = url;
    _label->setFullText(shownStreamUrl(url.toStdString()));
}

QString UrlRow::shownText() const
{
    return _label->fullText();
}

void UrlRow::_copyUrl()
{
    QGuiApplication::clipboard()->setText(_url);
    // With no messenger found, the copy still happens, just without a notice.
    if (SnackMessenger* messenger = SnackMessenger::of(this))
        messenger->show(SnackMessage::timed(nullptr, OutputTexts::streamUrlCopied()));
}

void UrlRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(CameraPalette::kLightFill));
    // Only the background is painted here; the label and button draw themselves on top of it.
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace vlm::app
