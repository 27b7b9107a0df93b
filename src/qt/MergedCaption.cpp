#include "qt/MergedCaption.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char* HiddenPartProperty = "tavinkoHiddenCaptionPart";

// A part read with the first label: invisible to a screen reader, with no text.
class THiddenPart final : public QAccessibleWidget {
public:
    explicit THiddenPart(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }

    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* HiddenPartFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->property(HiddenPartProperty).toBool())
        return new THiddenPart(widget);
    return nullptr;
}

void InstallFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(HiddenPartFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

TMergedCaption::TMergedCaption(std::vector<QLabel*> parts) : Parts(std::move(parts))
{
    InstallFactoryOnce();
    for (std::size_t i = 1; i < Parts.size(); ++i) {
        Parts[i]->setProperty(HiddenPartProperty, true);
        // With accessibility active, setting the text made its interface
        // already: it goes, so that the next query makes the hidden one.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(Parts[i]);
            made && !dynamic_cast<THiddenPart*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    Update();
}

void TMergedCaption::Update()
{
    if (!Parts.empty())
        Parts.front()->setAccessibleName(Text());
}

QString TMergedCaption::Text() const
{
    QString text;
    for (const QLabel* part : Parts)
        text += part->text();
    text.remove(u' ');
    text.remove(u'\u3000');
    return text;
}
