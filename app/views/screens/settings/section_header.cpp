/*
 * Styles a label as a section title: the text is upper-cased only at construction, the font is
 * bold at 0.85 scale with 1.2 px letter spacing, and a style sheet makes it grey.
 */
#include "section_header.h"

#include "theme/view_style.h"

namespace vlm::app {

SectionHeader::SectionHeader(const QString& title, QWidget* parent) : QLabel(title.toUpper(), parent)
{
    setObjectName(QStringLiteral("sectionHeader"));
    QFont font = ViewStyle::scaled(this->font(), 0.85, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    setFont(font);
    ViewStyle::setCss(this, QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
}

}  // namespace vlm::app
