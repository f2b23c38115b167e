#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QCoreApplication>

namespace Tessaly {

namespace {

SelectSameMenuHandler& MenuHandler()
{
    static SelectSameMenuHandler handler;
    return handler;
}

} // namespace

void SetSelectSameMenuHandler(SelectSameMenuHandler handler)
{
    MenuHandler() = std::move(handler);
}

bool RunSelectSameMenu(QWidget* parent, const QPoint& globalPoint)
{
    if (MenuHandler())
        return MenuHandler()(parent, globalPoint);
    QMenu menu(parent);
    QAction* action = menu.addAction(QCoreApplication::translate("KTPropertyWidgetT", "Select All with Same Property"));
    return menu.exec(globalPoint) == action;
}

} // namespace Tessaly
