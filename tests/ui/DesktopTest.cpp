// The real desktop's sounds: the sound library comes with the first sound,
// not with the start.

#include "Desktop.h"

#include <QTest>

#include <dlfcn.h>

namespace {

bool SoundLibraryLoaded()
{
    void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

class TDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void SoundLibraryComesWithTheFirstSound();
};

void TDesktopTest::SoundLibraryComesWithTheFirstSound()
{
    TSystemDesktop desktop;
    QVERIFY(!SoundLibraryLoaded());

    // Played, or (with no sound server here) the bell instead.
    desktop.Beep(TSound::NoMatch);

    QVERIFY(SoundLibraryLoaded());
}

QTEST_MAIN(TDesktopTest)
#include "DesktopTest.moc"
