#pragma once
// Centres a top-level window in the primary screen's work area. Before the
// window is mapped on X11 its frame is unknown; the place is corrected on the
// first event after the window manager reports it (it sends no move).

#include <QObject>

class QWidget;

class TWorkAreaCentring final : public QObject {
public:
    // Watches `window`, and is owned by it.
    explicit TWorkAreaCentring(QWidget& window);

    void Centre();
    // Centres once the window has been shown and has laid itself out (a
    // message box takes its size in its own show handler).
    void CentreWhenShown() { PendingShow = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window;
    bool FramePending = false;  // centred before the frame was known
    bool PendingShow = false;
};
