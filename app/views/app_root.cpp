#include "app_root.h"

#include "views/screens/home_page.h"

#include <QVBoxLayout>

namespace vlm::app {

AppRoot::AppRoot(const engine::ModuleContext& context) : QWidget(context.parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HomePage(this));
}

}  // namespace vlm::app
