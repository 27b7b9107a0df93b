#include "qt/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* PlainWindow(const QString& className, QObject* object)
{
    // Only a bare QWidget made a window; a dialog or a main window has its own.
    auto* widget = qobject_cast<QWidget*>(object);
    if (className != QLatin1String("QWidget") || !widget || !widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void ShowWindowsToScreenReaders()
{
    static const bool installed = [] {
        QAccessible::installFactory(&PlainWindow);
        return true;
    }();
    (void)installed;
}
