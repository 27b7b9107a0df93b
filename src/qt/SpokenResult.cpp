#include "qt/SpokenResult.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TSpokenResultInterface final : public QAccessibleWidget {
public:
    explicit TSpokenResultInterface(TSpokenResult* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        const auto& spoken = static_cast<const TSpokenResult&>(*widget());
        return t == QAccessible::Name ? spoken.Text() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* SpokenResultFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("TSpokenResult"))
        return nullptr;
    return new TSpokenResultInterface(static_cast<TSpokenResult*>(object));
}

} // namespace

TSpokenResult::TSpokenResult(QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&SpokenResultFactory);
        return true;
    }();
    (void)installed;
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    // Shown at the first result: a window coming up says nothing.
    hide();
}

void TSpokenResult::Say(const QString& text)
{
    Said = text;
    if (text.isEmpty())
        return;
    // The name first, then the showing that a screen reader speaks it at:
    // the first showing's own, or one more.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    if (isHidden()) {
        show();
        return;
    }
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
