#pragma once
// Menus always underline their accelerator letters, in the bar and in the
// drop-downs, whatever the desktop's setting for showing them says.

#include <QProxyStyle>

class QApplication;

// Answers the underline hint with true for menus and the menu bar; every
// other question goes to the style it wraps.
class TAlwaysUnderlinedMenuStyle final : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Wraps the application's current style once; later calls change nothing.
void InstallAlwaysUnderlinedMenus(QApplication& app);
