// Plays the program's two event sounds as a check plays them, for
// scripts/measure-sounds, which records them from a sound server.
// Usage: tavinko_sound_probe match|nomatch

#include "qt/Application.h"
#include "qt/Desktop.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "match") != 0 && std::strcmp(argv[1], "nomatch") != 0)) {
        std::fprintf(stderr, "usage: %s match|nomatch\n", argv[0]);
        return 2;
    }
    const TSound sound = std::strcmp(argv[1], "match") == 0 ? TSound::Match : TSound::NoMatch;
    TTavinkoApplication application(argc, argv);
    TSystemDesktop desktop;
    desktop.Beep(sound);
    // The sound plays on after the call; the context ends it when it goes.
    QTimer::singleShot(1500, &application, &QCoreApplication::quit);
    return application.exec();
}
