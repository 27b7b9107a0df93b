#include "qt/Desktop.h"

#include "qt/WorkAreaCentring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <canberra.h>
#include <dlfcn.h>

namespace {

// libcanberra is loaded on the first sound: with its codecs it is seven
// libraries that the start-up would otherwise map, for a sound that may
// never come.
struct TCanberra {
    decltype(&ca_context_create) Create = nullptr;
    decltype(&ca_context_destroy) Destroy = nullptr;
    decltype(&ca_context_change_props) ChangeProps = nullptr;
    decltype(&ca_context_play) Play = nullptr;
};

const TCanberra* Canberra()
{
    static const TCanberra functions = [] {
        TCanberra loaded;
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return loaded;
        loaded.Create = reinterpret_cast<decltype(&ca_context_create)>(dlsym(library, "ca_context_create"));
        loaded.Destroy = reinterpret_cast<decltype(&ca_context_destroy)>(dlsym(library, "ca_context_destroy"));
        loaded.ChangeProps =
            reinterpret_cast<decltype(&ca_context_change_props)>(dlsym(library, "ca_context_change_props"));
        loaded.Play = reinterpret_cast<decltype(&ca_context_play)>(dlsym(library, "ca_context_play"));
        if (!loaded.Create || !loaded.Destroy || !loaded.ChangeProps || !loaded.Play)
            loaded = TCanberra{};
        return loaded;
    }();
    return functions.Create ? &functions : nullptr;
}

// A popup of a dialog can outlive it: the name field's completion list stays
// up when Enter accepts the dialog while it shows, and would swallow the
// next key or click. Nothing else can hold a popup while a modal runs.
void CloseStrayPopups()
{
    for (int left = 16; left > 0; --left) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->hide();
    }
}

} // namespace

TSystemDesktop::TSystemDesktop() = default;

TSystemDesktop::~TSystemDesktop()
{
    if (Sounds)
        Canberra()->Destroy(Sounds);
}

ca_context* TSystemDesktop::SoundContext()
{
    if (SoundsTried)
        return Sounds;
    SoundsTried = true;
    const TCanberra* canberra = Canberra();
    if (!canberra || canberra->Create(&Sounds) != CA_SUCCESS) {
        Sounds = nullptr;
        return nullptr;
    }
    // The sound server shows and sets the volume of the application by these.
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    canberra->ChangeProps(Sounds, CA_PROP_APPLICATION_NAME, name.constData(), CA_PROP_APPLICATION_ID,
                          id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    return Sounds;
}

namespace {

// The program's texts break lines with CR LF; a label wants LF alone.
QString ShownText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

QMessageBox::StandardButton TSystemDesktop::ShowBox(QWidget* owner, const QString& text,
                                                       const QString& caption,
                                                       QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, ShownText(text), buttons, owner);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return Run(box, owner);
}

QMessageBox::StandardButton TSystemDesktop::Question(QWidget* owner, const QString& text, const QString& caption,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     const QList<TButtonCaption>& captions)
{
    QMessageBox box(QMessageBox::Question, caption, ShownText(text), buttons, owner);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::No);
    for (const TButtonCaption& button : captions)
        if (QAbstractButton* shownButton = box.button(button.Button))
            shownButton->setText(button.Caption);
    return Run(box, owner);
}

QMessageBox::StandardButton TSystemDesktop::Run(QMessageBox& box, QWidget* owner)
{
    box.setTextFormat(Qt::PlainText);
    // Without an owner it is the application's box: every window waits for it.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // An owner not shown yet (the first-start notice comes from the create
    // handler) would put the box at the screen's corner: centre it in the
    // work area, where the window will be.
    if (!owner || !owner->isVisible())
        (new TWorkAreaCentring(box))->CentreWhenShown();
    const int answer = box.exec();
    CloseStrayPopups();
    return static_cast<QMessageBox::StandardButton>(answer);
}

bool TSystemDesktop::RunFileDialog(QFileDialog& dialog)
{
    const bool accepted = dialog.exec() == QDialog::Accepted;
    CloseStrayPopups();
    return accepted;
}

void TSystemDesktop::RunModal(QDialog& dialog)
{
    dialog.exec();
    CloseStrayPopups();
}

void TSystemDesktop::Beep(TSound sound)
{
    // Event sounds: the desktop's alert volume applies to them. The theme's
    // "bell" is about 4 dB (RMS) louder than its much shorter
    // "dialog-information", so the miss is played 6 dB lower and the news of
    // a win is never the quieter one (scripts/measure-sounds measures both).
    // Whole decibels: libcanberra reads the value with the locale's strtod.
    constexpr const char* NoMatchVolume = "-6";
    if (ca_context* sounds = SoundContext()) {
        const int played =
            sound == TSound::Match
                ? Canberra()->Play(sounds, 0, CA_PROP_EVENT_ID, "dialog-information", CA_PROP_MEDIA_ROLE,
                                   "event", nullptr)
                : Canberra()->Play(sounds, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_MEDIA_ROLE, "event",
                                   CA_PROP_CANBERRA_VOLUME, NoMatchVolume, nullptr);
        if (played == CA_SUCCESS)
            return;
    }
    // No sound server or theme: the bell, twice for a match so that the two stay apart.
    QApplication::beep();
    if (sound == TSound::Match)
        QTimer::singleShot(150, qApp, [] { QApplication::beep(); });
}

void TSystemDesktop::OpenUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void TSystemDesktop::OpenFile(const QString& path, TOpenFailed failed)
{
    // QDesktopServices says only whether it handed the file on; xdg-open's
    // exit status also tells when the handler it found failed. It may run as
    // long as the viewer it starts: it has no parent and is not waited for, so
    // that a viewer still open when the program ends is not killed with it.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({path});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::errorOccurred, [opener, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // the end comes with finished
        opener->deleteLater();
        if (failed)
            failed({TOpenFailure::NotStarted});
    });
    QObject::connect(opener, &QProcess::finished,
                     [opener, failed](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (!failed)
                             return;
                         if (status != QProcess::NormalExit)
                             failed({TOpenFailure::Crashed});
                         else if (exitCode != 0)
                             failed({TOpenFailure::ErrorExit, exitCode});
                     });
    opener->start();
}
