/*
 * The underline hint is answered by the type of the widget asking, so other widgets keep the
 * wrapped style's answer.
 */
#include "qt/Win2kmenu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

int TAlwaysUnderlinedMenuStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                          const QWidget* widget,
                                          QStyleHintReturn* returnData) const
{
    // A null widget fails both casts and falls through to the wrapped style.
    if (hint == SH_UnderlineShortcut &&
        (qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget)))
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void InstallAlwaysUnderlinedMenus(QApplication& app)
{
    // Without this test, a second call would wrap the proxy in another one.
    if (qobject_cast<TAlwaysUnderlinedMenuStyle*>(app.style()))
        return;
    // The proxy takes the current style over; the application then owns the proxy.
    app.setStyle(new TAlwaysUnderlinedMenuStyle(app.style()));
}
