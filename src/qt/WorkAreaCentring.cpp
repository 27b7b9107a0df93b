/*
 * Centres the window by its outer frame, and once more if that frame was still unknown the first
 * time. The event filter drives both the delayed first centring and the correction.
 */
#include "qt/WorkAreaCentring.h"

#include "app/Placement.h"
#include "qt/QtRect.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

TWorkAreaCentring::TWorkAreaCentring(QWidget& window) : QObject(&window), Window(window)
{
    window.installEventFilter(this);
}

void TWorkAreaCentring::Centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    const QRect frame = Window.frameGeometry();
    // Set before the move, so events the move causes meet an up-to-date flag and the correction
    // does not repeat itself.
    FramePending = frame == Window.geometry();
    const TPoint place = ::CentreInWorkArea(
        frame.width(), frame.height(), ToRect(area));
    Window.move(place.X, place.Y);
}

bool TWorkAreaCentring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && PendingShow) {
        PendingShow = false;
        // The filter runs before the window's own show handler; the zero timer waits until that
        // has finished.
        QTimer::singleShot(0, this, [this] { Centre(); });
    } else if (FramePending && Window.frameGeometry() != Window.geometry()) {
        Centre();
    }
    return QObject::eventFilter(watched, event);
}
