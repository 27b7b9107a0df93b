#include "qt/UnitVersion.h"

#include "qt/Desktop.h"
#include "qt/LabelFit.h"
#include "app/Placement.h"
#include "app/Product.h"
#include "qt/QtRect.h"
#include "qt/TopLineBevel.h"
#include "app/VersionTexts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <initializer_list>
#include <memory>
#include <utility>

TFormVersion* FormVersion = nullptr;
const QString VersionTitle = QString::fromUtf8(ProductNameUtf8.data(), static_cast<qsizetype>(ProductNameUtf8.size()));

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString ConfiguredHomePage()
{
    return FromUtf8(HomePageAddress());
}

namespace {

struct TFontRow {
    const char* Family;
    int PixelSize;
    QFont::Weight Weight;
    bool Italic;
};

constexpr TFontRow DialogFont{"ＭＳ Ｐゴシック", 12, QFont::Normal, false};
constexpr TFontRow NameFont{"ＭＳ Ｐ明朝", 16, QFont::Bold, false};
// Arial Black has one weight, black; asked for by weight, a face that stands
// in for it (DejaVu Sans) comes in its heaviest, bold, not upright normal.
constexpr TFontRow VersionFont{"Arial Black", 16, QFont::Black, true};

QFont MakeFont(const TFontRow& row)
{
    QFont font(QString::fromUtf8(row.Family));
    font.setPixelSize(row.PixelSize);
    font.setWeight(row.Weight);
    font.setItalic(row.Italic);
    return font;
}

// Labels size themselves to their captions; the layout fixes where they stand.
struct TLabelRow {
    QLabel* TFormVersion::*Member;
    const char* Name;
    QPoint Position;
    const std::string TVersionTexts::*Caption;
    const TFontRow* Font;  // nullptr: the dialog's font
};

const TLabelRow FixedLabels[] = {
    {&TFormVersion::LabName, "LabName", {48, 16}, &TVersionTexts::Name, &NameFont},
    {&TFormVersion::LabVersion, "LabVersion", {48, 32}, &TVersionTexts::Version, &VersionFont},
    {&TFormVersion::LabName2, "LabName2", {48, 64}, &TVersionTexts::Maker, nullptr},
    {&TFormVersion::LabCopy, "LabCopy", {48, 80}, &TVersionTexts::Copyright, nullptr},
};

constexpr QPoint LinkPosition{48, 96};

const QColor LinkNormalColour = Qt::blue;
const QColor LinkHoverColour = Qt::red;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QPoint& at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    return label;
}

void SetLinkLook(QLabel& link, const QColor& colour, bool underline)
{
    QPalette palette = link.palette();
    palette.setColor(QPalette::WindowText, colour);
    link.setPalette(palette);
    QFont font = link.font();
    font.setUnderline(underline);
    link.setFont(font);
}

QColor LinkColour(const QLabel& link)
{
    return link.palette().color(QPalette::WindowText);
}

}  // namespace

TFormVersion::TFormVersion(TDesktop& desktop, QWidget* parent, const QString& homePage)
    : QDialog(parent), Prompts(desktop, *this), HomePage(homePage)
{
    BuildLayout(homePage);
    FormCreate();
}

void TFormVersion::BuildLayout(const QString& homePage)
{
    setObjectName(QStringLiteral("FormVersion"));
    setWindowTitle(FromUtf8(VersionTexts().Title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(298, 149);
    // Before the children exist, so that they take it as their parent's.
    setFont(MakeFont(DialogFont));
    setMouseTracking(true);

    ImgIcon = MakeLabel(this, "ImgIcon", QString(), {8, 8});
    ImgIcon->setPixmap(QPixmap(QStringLiteral(":/icons/MAINICON-32.png")));
    ImgIcon->resize(32, 32);

    for (const TLabelRow& row : FixedLabels) {
        QLabel* label = MakeLabel(this, row.Name, FromUtf8(VersionTexts().*row.Caption), row.Position);
        if (row.Font)
            label->setFont(MakeFont(*row.Font));
        label->adjustSize();
        this->*row.Member = label;
    }
    // The version line ends inside the dialog whatever face stands in for its own.
    FitBefore(*LabVersion, width());

    // Sized to the address, so that the hover area is the address itself.
    LabHome = MakeLabel(this, "LabHome", homePage, LinkPosition);
    LabHome->adjustSize();

    Bev = new TTopLineBevel(this);
    Bev->setObjectName(QStringLiteral("Bev"));
    Bev->setGeometry(48, 112, 241, 9);

    // Last, so that it lies above the bevel's bottom row.
    BtnOk = new QPushButton(FromUtf8(VersionTexts().Ok), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(200, 120, 89, 21);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    for (QWidget* control : std::initializer_list<QWidget*>{ImgIcon, LabName, LabVersion, LabName2,
                                                           LabCopy, LabHome, BtnOk}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
        // Each control's moves are handled where they land, never again by the dialog.
        control->setAttribute(Qt::WA_NoMousePropagation);
    }
}

void TFormVersion::FormCreate()
{
    LabHome->setCursor(Qt::PointingHandCursor);
    // A font of its own, so that the dialog's later change of face passes it by.
    LabHome->setFont(MakeFont(DialogFont));
    SetLinkLook(*LabHome, LinkNormalColour, false);
}

void TFormVersion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Again after a restore from minimised; the show handler runs only before the first showing.
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TFormVersion::FormShow()
{
    // There is no system version to ask here: the newer face always.
    QFont face = font();
    face.setFamily(QStringLiteral("MS UI Gothic"));
    setFont(face);
    for (QLabel* label : {LabName2, LabCopy})
        label->adjustSize();

    // Read before this dialog becomes the active window.
    QWidget* reference = QApplication::activeWindow();
    QScreen* screen = reference ? reference->screen() : this->screen();
    WorkArea = screen->availableGeometry();
    ReferenceRect = reference ? reference->frameGeometry() : WorkArea;
    PlaceOverReference();
}

void TFormVersion::PlaceOverReference()
{
    // Before the window is mapped its frame is unknown (X11); placed again once it is.
    const QRect frame = frameGeometry();
    FramePending = frame == geometry();
    const TPoint at =
        CentreOverWindow(ToRect(ReferenceRect), frame.width(), frame.height(), ToRect(WorkArea));
    move(at.X, at.Y);
}

bool TFormVersion::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The window manager tells the frame's size after mapping, without a
    // move of the dialog: look at the next event of any kind.
    if (FramePending && frameGeometry() != geometry())
        PlaceOverReference();
    return handled;
}

void TFormVersion::keyPressEvent(QKeyEvent* event)
{
    // OK is the cancel button as well: Esc presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BtnOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormVersion::mouseMoveEvent(QMouseEvent* event)
{
    FormMouseMove();
    event->accept();
}

bool TFormVersion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabHome)
        return LinkEvent(event);
    // Every other watched control shares the dialog's handler.
    if (event->type() == QEvent::MouseMove)
        FormMouseMove();
    return QDialog::eventFilter(watched, event);
}

bool TFormVersion::LinkEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        LabHomeMouseMove();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press makes the link receive the mouse until the release, wherever it goes.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            LinkPressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click comes before the release itself, so the link keeps its hover
        // look while the question is up.
        if (mouse->button() == Qt::LeftButton && std::exchange(LinkPressed, false) &&
            LabHome->rect().contains(mouse->position().toPoint()))
            LabHomeClick();
        LabHomeMouseUp(mouse->button());
        return true;
    }
    default:
        return false;
    }
}

void TFormVersion::FormMouseMove()
{
    ResetLinkLabel();
}

void TFormVersion::LabHomeMouseMove()
{
    if (LinkColour(*LabHome) != LinkHoverColour)
        SetLinkLook(*LabHome, LinkHoverColour, true);
}

void TFormVersion::LabHomeMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        ResetLinkLabel();
}

void TFormVersion::ResetLinkLabel()
{
    if (LinkColour(*LabHome) != LinkNormalColour)
        SetLinkLook(*LabHome, LinkNormalColour, false);
}

void TFormVersion::LabHomeClick()
{
    VisitHomePage(Prompts, HomePage.toStdString());
    SetLinkLook(*LabHome, LinkNormalColour, false);
}

void ShowVersionDialog(TDesktop& desktop, QWidget* mainWindow)
{
    const auto dialog = std::make_unique<TFormVersion>(desktop, mainWindow);
    FormVersion = dialog.get();
    desktop.RunModal(*dialog);
    FormVersion = nullptr;
}
