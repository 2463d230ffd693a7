/*
 * Lays out the studio's name in 32-point bold above the application version, both centred. Equal
 * stretches above and below hold the pair in the middle of the page.
 */
#include "home_page.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

HomePage::HomePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* name = new QLabel(QStringLiteral("VELMORANT"), this);
    name->setObjectName(QStringLiteral("studioName"));
    name->setAlignment(Qt::AlignCenter);
    QFont nameFont = name->font();
    nameFont.setPointSize(32);
    nameFont.setBold(true);
    name->setFont(nameFont);
    // Shows whatever version was set on QCoreApplication; if none was set, this label is empty.
    auto* version = new QLabel(QCoreApplication::applicationVersion(), this);
    version->setObjectName(QStringLiteral("studioVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addStretch();
}

}  // namespace vlm::app
