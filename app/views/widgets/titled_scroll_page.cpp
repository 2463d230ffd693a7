/*
 * Builds a screen's standard frame. A vertical layout with no margins holds a bold title label and
 * then a scroll area that fills the rest of the height. The returned body and column are where a
 * screen adds its cards.
 */
#include "views/widgets/titled_scroll_page.h"

#include "theme/view_style.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

TitledScrollPage makeTitledScrollPage(QWidget* screen, const QString& title, const QString& titleObjectName)
{
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(title, screen);
    label->setObjectName(titleObjectName);
    label->setContentsMargins(16, 12, 16, 4);
    label->setFont(ViewStyle::scaled(label->font(), 1.4, QFont::Bold));
    layout->addWidget(label);

    // The title is added first, so it stays above the scrolling part; a spacing of 16 replaces the
    // 0 that addScrollingColumn sets.
    TitledScrollPage page = addScrollingColumn(screen, layout);
    page.column->setSpacing(16);
    return page;
}

TitledScrollPage addScrollingColumn(QWidget* screen, QVBoxLayout* layout)
{
    auto* scroll = new QScrollArea(screen);
    // A resizable widget keeps the body as wide as the viewport, and with no horizontal bar the
    // content must fit that width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);
    scroll->setWidget(body);
    // A stretch of 1 gives the scroll area all the height left over.
    layout->addWidget(scroll, 1);
    return {body, column};
}

}  // namespace vlm::app
