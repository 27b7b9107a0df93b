// The main window's layout: its controls, menus and dialogs from tables,
// each under its own name (also its objectName).

#include "qt/Unit1.h"

#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "qt/EntryKeys.h"
#include "qt/FileDialog.h"
#include "core/NumberEntry.h"
#include "qt/LayoutFonts.h"
#include "app/MainLayout.h"
#include "app/MainTexts.h"
#include "app/MenuTexts.h"
#include "qt/PrizeGrid.h"
#include "qt/SpokenResult.h"
#include "core/PrizeTable.h"
#include "qt/TopLineBevel.h"
#include "qt/WorkAreaCentring.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <span>

namespace {

// Builds the main window's widgets from constant layout tables and connects their signals to the
// checking and document objects. BuildWindow drives it: it makes the fixed-size client widget,
// then the entry, keypad, prize grid and menu, and chains the tab order last because that needs
// their widgets. The tables pair each row with a pointer to a form member, so one loop can create
// a widget, place it and store it. KumiShown shifts the keypad and adds to the height that
// FitToGrid gives the window. File dialogs are built only when first asked for.
constexpr int ClientWidth = MainClientWidth;
constexpr int ClientHeight = MainClientHeight;
constexpr const char* TagProperty = "Tag";

// The members the app's layout rows bind to, in their order.
constexpr QLabel* TForm1::*EntryLabelMembers[] = {&TForm1::Lab1, &TForm1::Lab2, &TForm1::Lab3};
// The two tables are paired by index alone. This catches a row added to one and not the other, but
// not two rows swapped, which would put a label in the wrong member.
static_assert(std::size(EntryLabelMembers) == std::size(EntryLabelsAt));

// Each digit's key.
constexpr QPushButton* TForm1::*KeyMembers[] = {&TForm1::BtnN0, &TForm1::BtnN1, &TForm1::BtnN2, &TForm1::BtnN3,
                                               &TForm1::BtnN4, &TForm1::BtnN5, &TForm1::BtnN6, &TForm1::BtnN7,
                                               &TForm1::BtnN8, &TForm1::BtnN9};

// The menus' and items' members and names; captions and shortcuts are the
// application layer's (MainMenu).
struct TMenuBinding {
    TMenuItem Item;
    QMenu* TForm1::*Member;
    const char* Name;
};

constexpr TMenuBinding MenuBindings[] = {
    {TMenuItem::File, &TForm1::mmmFile, "mmmFile"},
    {TMenuItem::Auto, &TForm1::mmmAutoMenu, "mmmAutoMenu"},
    {TMenuItem::Help, &TForm1::mmmHelp, "mmmHelp"},
};

// Ties an item to the form member that receives its action and to the action's object name. Image
// counts in the order in which BuildMenu fills Image1: 0 open, 1 save, 2 exit.
struct TItemBinding {
    TMenuItem Item;
    QAction* TForm1::*Member;
    const char* Name;
    int Image;  // number in Image1, or -1
};

// New is the submenu of the draws' tables (BuildNewMenu).
constexpr TItemBinding ItemBindings[] = {
    {TMenuItem::Open, &TForm1::mmmOpen, "mmmOpen", 0},
    {TMenuItem::Save, &TForm1::mmmSave, "mmmSave", 1},
    {TMenuItem::Overwrite, &TForm1::mmmOverwrite, "mmmOverwrite", -1},
    {TMenuItem::FromAnnouncement, &TForm1::mmmFromAnnouncement, "mmmFromAnnouncement", -1},
    {TMenuItem::Calendar, &TForm1::mmmCalendar, "mmmCalendar", -1},
    {TMenuItem::Edit, &TForm1::mmmEdit, "mmmEdit", -1},
    {TMenuItem::Record, &TForm1::mmmRecord, "mmmRecord", -1},
    {TMenuItem::Images, &TForm1::mmmImages, "mmmImages", -1},
    {TMenuItem::FileSeparator, &TForm1::mmm100, "mmm100", -1},
    {TMenuItem::Exit, &TForm1::mmmExit, "mmmExit", 2},
    {TMenuItem::Auto1, &TForm1::mmmAuto1, "mmmAuto1", -1},
    {TMenuItem::Auto2, &TForm1::mmmAuto2, "mmmAuto2", -1},
    {TMenuItem::Auto3, &TForm1::mmmAuto3, "mmmAuto3", -1},
    {TMenuItem::Auto4, &TForm1::mmmAuto4, "mmmAuto4", -1},
    {TMenuItem::Auto5, &TForm1::mmmAuto5, "mmmAuto5", -1},
    {TMenuItem::Auto6, &TForm1::mmmAuto6, "mmmAuto6", -1},
    {TMenuItem::Auto0, &TForm1::mmmAuto0, "mmmAuto0", -1},
    {TMenuItem::Use, &TForm1::mmmUse, "mmmUse", -1},
    {TMenuItem::Readme, &TForm1::mmmReadme, "mmmReadme", -1},
    {TMenuItem::HelpSeparator, &TForm1::mmm301, "mmm301", -1},
    {TMenuItem::Version, &TForm1::mmmVersion, "mmmVersion", -1},
};

// Finds an item's row by linear search. Callers name T themselves, because it cannot be deduced
// from a plain array passed as a span. The reference points into a constant table, so it stays
// valid.
template <typename T>
const T& BindingOf(std::span<const T> bindings, TMenuItem item)
{
    // The result is dereferenced without a check for the end, so each entry of MainMenu that is
    // looked up must have a row in its table.
    return *std::ranges::find(bindings, item, &T::Item);
}

QString FromUtf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A function key takes precedence over a letter, and Control counts only with a letter. With
// neither set the sequence is empty, which Qt takes as no shortcut.
QKeySequence KeySequence(const TShortcut& shortcut)
{
    // Function keys count from 1, so 5 gives Key_F1 + 4, which is F5.
    if (shortcut.FunctionKey > 0)
        return QKeySequence(Qt::Key_F1 + (shortcut.FunctionKey - 1));
    if (shortcut.Letter == 0)
        return {};
    // Letters must be upper case: 'S' is 18 past 'A' and gives Key_S, while a lower-case letter
    // would land beyond Key_Z.
    const int key = Qt::Key_A + (shortcut.Letter - 'A');
    return QKeySequence(shortcut.Control ? (Qt::CTRL | Qt::Key(key)) : QKeyCombination(Qt::Key(key)));
}

// Labels size themselves to their caption; the row says where they stand.
void BuildEntryLabels(TForm1& form, QWidget& parent)
{
    for (std::size_t i = 0; i < std::size(EntryLabelsAt); ++i) {
        const TFixedLabel& row = EntryLabelsAt[i];
        auto* label = new QLabel(QString::fromUtf8(row.Caption), &parent);
        label->setObjectName(QString::fromLatin1(row.Name));
        label->move(row.Left, row.Top);
        label->adjustSize();
        form.*EntryLabelMembers[i] = label;
    }
}

// The owner is the dialog's Qt parent and deletes it, so callers keep a plain pointer. Without a
// filter argument the dialog is for .dat files.
QFileDialog* BuildFileDialog(TDesktop& desktop, QWidget& owner, const char* name, QFileDialog::AcceptMode mode,
                             QFileDialog::FileMode files, const TFileFilter& filter = DatFileFilter())
{
    auto* dialog = new TFileDialog(desktop, &owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(files);
    dialog->setNameFilter(QString::fromUtf8(filter.Description.data(), static_cast<qsizetype>(filter.Description.size())));
    // Qt appends this suffix when the user types a name without one.
    dialog->setDefaultSuffix(QString::fromLatin1(filter.Suffix.data(), static_cast<qsizetype>(filter.Suffix.size())));
    // Windows lists X.DAT under *.dat too.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

} // namespace

// The icon is made on the first call, not at program start, because Qt's pixmaps need the
// application object to exist.
QIcon MainIcon()
{
    // Decoded once: the application and every window show the same images.
    static const QIcon icon = [] {
        QIcon images;
        for (const char* file : {":/icons/MAINICON-16.png", ":/icons/MAINICON-32.png", ":/icons/MAINICON-48.png"})
            images.addFile(QString::fromLatin1(file));
        return images;
    }();
    return icon;
}

void TForm1::BuildWindow()
{
    // A fixed frame with system menu and minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(MainIcon());
    // Set before the children are built: the labels measure themselves with adjustSize as they are
    // created, and a later change of face would leave those sizes stale.
    setFont(LayoutFont(12));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
    // Makes the window follow its contents' size, so FitToGrid only has to resize the central
    // widget and the frame comes along.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Right under the menu bar, across the client area.
    Bev1 = new TTopLineBevel(client);
    Bev1->setObjectName(QStringLiteral("Bev1"));
    Bev1->setGeometry(0, 0, ClientWidth, 9);

    BuildEntry(*client);
    BuildKeypad(*client);
    BuildSlots(*client);
    BuildMenu();
    ConnectMenuCommands();
    setAcceptDrops(true);  // image files dropped on the window go to the card reader

    // Tab order: the entry, the keypad row by row, the check button, the slots.
    QWidget* previous = Edit;
    // Each setTabOrder call links just one pair, so the last widget is carried forward. The order
    // is that of the table's rows, not of the digits.
    for (const TKeypadKey& key : KeypadKeysAt) {
        setTabOrder(previous, this->*KeyMembers[key.Digit]);
        previous = this->*KeyMembers[key.Digit];
    }
    setTabOrder(previous, BtnOk);
    ChainTabOrder();
    // The pointers are copied here as they stand, so the entry and all the buttons must exist by
    // now. The digit keys go in numeric order, with the check button last.
    new TEntryKeys(*Edit, {BtnN0, BtnN1, BtnN2, BtnN3, BtnN4, BtnN5, BtnN6, BtnN7, BtnN8, BtnN9, BtnOk}, this);
}

// Continues the chain from the check button through the prize fields that exist at the time of the
// call; fields created afterwards are not in it. With no fields it changes nothing.
void TForm1::ChainTabOrder()
{
    QWidget* previous = BtnOk;
    for (QLineEdit* field : SlotFields()) {
        setTabOrder(previous, field);
        previous = field;
    }
}

void TForm1::BuildEntry(QWidget& client)
{
    BuildEntryLabels(*this, client);
    // Takes the label pointers themselves, so BuildEntryLabels must have filled the members first.
    DigitCaption.emplace(std::vector<QLabel*>{Lab1, Lab2, Lab3});

    Edit = new TDigitEdit(EntryMaxBytes, TDigitEdit::TFocusOut::KeepSelection, &client);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setGeometry(EntryAt.Left, EntryAt.Top, EntryAt.Width, EntryAt.Height);
    Edit->setFont(DigitFieldFont(16, true));
    Edit->setAccessibleName(QString::fromUtf8(EntryAccessibleName().data(), static_cast<qsizetype>(EntryAccessibleName().size())));
    Edit->installEventFilter(this);
    Spoken = new TSpokenResult(&client);
    Spoken->setObjectName(QStringLiteral("SpokenResult"));
    Edit->SetRefusalSound([this] { DesktopRef.Beep(TSound::Refused); });
    // Several numbers pasted: offered to the record once the paste is over
    // (a box inside the field's validation would run in the middle of it).
    Edit->SetPasteTaker([this](const std::string& pasted) {
        if (!HoldsSeveralNumbers(pasted))
            return false;
        // A zero timer fires once control is back in the event loop. The text is captured by copy
        // because the reference may be gone by then, and passing the form as context drops the
        // call if the form is destroyed first.
        QTimer::singleShot(0, this, [this, pasted] { OfferRecordPaste(pasted); });
        return true;
    });
    // textChanged also fires when code sets the text. SettingEntry marks such changes, so that
    // only other edits reach Checking; the handler in BuildKumiRow obeys the same flag.
    connect(Edit, &QLineEdit::textChanged, this, [this] {
        if (!SettingEntry)
            Checking.EntryEdited(Edit->Cp932Text().Cp932);
    });
}

void TForm1::BuildKeypad(QWidget& client)
{
    for (const TKeypadKey& key : KeypadKeysAt) {
        // The caption is a full-width digit, reached by offset from the full-width zero: 7 gives
        // '７'.
        auto* button = new QPushButton(QString(QChar(u'０' + key.Digit)), &client);
        button->setObjectName(QStringLiteral("BtnN%1").arg(key.Digit));
        button->resize(KeypadKeyWidth, KeypadKeyHeight);
        button->setFont(LayoutFont(15));
        button->setProperty(TagProperty, key.Digit);
        button->setAccessibleName(QString::fromStdString(KeypadKeyName(key.Digit)));
        // Enter on a focused button clicks it; Qt does that only in dialogs unless told.
        button->setAutoDefault(true);
        // The digit is copied into the handler, since the loop's reference does not outlive the
        // loop. All keys share the one click method and differ only in this value.
        connect(button, &QPushButton::clicked, this, [this, digit = key.Digit] { BtnN0Click(digit); });
        // Indexed by digit, not by position in the table, so the rows may come in any order but
        // each digit must lie in 0 to 9.
        this->*KeyMembers[key.Digit] = button;
    }

    BtnOk = new QPushButton(QStringLiteral("確認"), &client);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->resize(OkAt.Width, OkAt.Height);
    // The buttons have only a size until now; their positions are set in this one place, both here
    // and when the extra row changes.
    PlaceKeypad();
    BtnOk->setAccessibleName(QStringLiteral("確認"));
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { Checking.Check(); });
}

// Positions are worked out from the table each time, never from where a button stands, so repeated
// calls do not add up. The null checks allow a call before the buttons exist.
void TForm1::PlaceKeypad()
{
    const int shift = KumiShown ? KumiRowHeight : 0;
    for (const TKeypadKey& key : KeypadKeysAt)
        if (QPushButton* button = this->*KeyMembers[key.Digit])
            button->move(key.Left, key.Top + shift);
    if (BtnOk)
        BtnOk->move(OkAt.Left, OkAt.Top + shift);
}

// Adds the same amount by which PlaceKeypad moves the keys down, so the lowest keys keep their
// distance from the bottom edge.
int TForm1::LeftColumnHeight() const
{
    return ClientHeight + (KumiShown ? KumiRowHeight : 0);
}

// Edit and BtnOk must already exist, because the row links itself to both.
void TForm1::BuildKumiRow(QWidget& client)
{
    LabKumi = new QLabel(FromUtf8(KumiFieldCaption()), &client);
    LabKumi->setObjectName(QStringLiteral("LabKumi"));
    LabKumi->move(KumiLabelAt.Left, KumiLabelAt.Top);
    LabKumi->adjustSize();
    EditKumi = new QLineEdit(&client);
    EditKumi->setObjectName(QStringLiteral("EditKumi"));
    EditKumi->setGeometry(KumiFieldAt.Left, KumiFieldAt.Top, KumiFieldAt.Width, KumiFieldAt.Height);
    EditKumi->setFont(DigitFieldFont(16, true));
    EditKumi->setMaxLength(KumiMaxCharacters);
    EditKumi->setAccessibleName(FromUtf8(KumiFieldName()));
    LabKumi->setBuddy(EditKumi);
    connect(EditKumi, &QLineEdit::textChanged, this, [this] {
        if (!SettingEntry)
            Checking.KumiEdited(ToCp932Lossy(EditKumi->text()));
    });
    // Enter here goes through the button's click, so it runs the same check as pressing the button
    // and does nothing while the button is disabled.
    connect(EditKumi, &QLineEdit::returnPressed, BtnOk, &QPushButton::click);
    // Inserts the field directly after the entry; what followed the entry, the first keypad key,
    // now follows this field.
    setTabOrder(Edit, EditKumi);
}

// Creates the label without text or place; FitToGrid positions it under the rest.
void TForm1::BuildDeadlineLine(QWidget& client)
{
    LabDeadline = new QLabel(&client);
    LabDeadline->setObjectName(QStringLiteral("LabDeadline"));
    // Plain text keeps Qt from reading characters such as < in the caption as markup.
    LabDeadline->setTextFormat(Qt::PlainText);
}

void TForm1::BuildSlots(QWidget& client)
{
    // The grid gets callbacks instead of knowing the form's parts: one sounds a refusal, the other
    // passes an edit with its row and number on to Document.
    Grp = new TPrizeGrid(
        *this, [this] { DesktopRef.Beep(TSound::Refused); },
        [this](std::size_t row, std::size_t number, const TFieldText& text) { Document.FieldEdited(row, number, text); },
        &client);
    Grp->move(GroupBoxAt.Left, GroupBoxAt.Top);
    // Its rows come with the table of the start-up (see the constructor).
}

// Rows count from 1 here and from 0 in the grid: row 1 is Label(0). Row 0 must be refused before
// the subtraction, which would wrap round in an unsigned type. Out of range gives nullptr.
QLabel* TForm1::PrizeLabel(std::size_t row) const
{
    return row >= 1 && row <= Grp->RowCount() ? Grp->Label(row - 1) : nullptr;
}

TDigitEdit* TForm1::PrizeField(std::size_t row, std::size_t number) const
{
    // The order of the tests matters: NumberCount is asked only once the row is known to exist.
    if (row < 1 || row > Grp->RowCount() || number < 1 || number > Grp->NumberCount(row - 1))
        return nullptr;
    return Grp->Field(row - 1, number - 1);
}

const std::vector<TDigitEdit*>& TForm1::SlotFields() const
{
    return Grp->Fields();
}

void TForm1::FitToGrid()
{
    // The keypad's side stays as laid out; the group box takes what its rows need.
    const int body = std::max(LeftColumnHeight(), GroupBoxAt.Top + Grp->height() + GroupBoxMargin);
    // isHidden asks about the label itself. isVisible would also be false while the window is not
    // yet on screen, and the line would then get no room.
    const bool deadline = LabDeadline && !LabDeadline->isHidden();
    const QSize client(std::max(ClientWidth, GroupBoxAt.Left + Grp->width() + GroupBoxMargin),
                       body + (deadline ? DeadlineHeight : 0));
    if (deadline) {
        // Done before the early return below, so that a changed text is fitted even when the
        // client's size stays the same.
        LabDeadline->move(DeadlineLeft, body);
        LabDeadline->adjustSize();
    }
    QWidget& area = *centralWidget();
    if (area.size() == client)
        return;
    area.setFixedSize(client);
    Bev1->resize(client.width(), Bev1->height());
    // Applies the new size at once instead of at a later event, so that the centring works on the
    // window as it will be.
    layout()->activate();
    if (Shown)
        Centring->Centre();
}

void TForm1::BuildMenu()
{
    Menu1 = menuBar();
    Menu1->setObjectName(QStringLiteral("Menu1"));
    // Keeps the menu bar inside the window on desktops that would otherwise move it to a global
    // bar.
    Menu1->setNativeMenuBar(false);
    AutoGroup = new QActionGroup(this);
    AutoGroup->setExclusive(true);

    for (const TMenuText& menuText : MainMenu()) {
        const TMenuBinding& menuBinding = BindingOf<TMenuBinding>(MenuBindings, menuText.Menu);
        QMenu* menu = Menu1->addMenu(FromUtf8(menuText.Caption));
        menu->setObjectName(QString::fromLatin1(menuBinding.Name));
        this->*menuBinding.Member = menu;
        for (const TMenuItemText& itemText : menuText.Items) {
            // New has no row in ItemBindings, so it must be taken out before the lookup, which
            // relies on finding one.
            if (itemText.Item == TMenuItem::New) {
                BuildNewMenu(*menu, FromUtf8(itemText.Caption));
                continue;
            }
            const TItemBinding& row = BindingOf<TItemBinding>(ItemBindings, itemText.Item);
            QAction* item = itemText.Separator() ? menu->addSeparator() : menu->addAction(FromUtf8(itemText.Caption));
            item->setObjectName(QString::fromLatin1(row.Name));
            item->setShortcut(KeySequence(itemText.Shortcut));
            // Only the automatic-check items yield a number. It serves as the tag, as the index
            // into AutoItems, which must have room for it, and as the value handed to Checking.
            if (const std::optional<int> digits = AutoCheckDigitsOf(itemText.Item)) {
                item->setProperty(TagProperty, *digits);
                item->setCheckable(true);
                AutoGroup->addAction(item);
                AutoItems[static_cast<std::size_t>(*digits)] = item;
                // triggered, not toggled: ticking at start writes nothing,
                // and choosing the ticked item writes again.
                connect(item, &QAction::triggered, this, [this, digits = *digits] { Checking.ChooseAutoCheck(digits); });
            }
            // Separators are stored as well, so they can be reached by member and name like the
            // other items.
            this->*row.Member = item;
        }
    }

    // The order must match the Image numbers in ItemBindings. The icons are only loaded here;
    // AttachMenuImages puts them on the items.
    Image1 = {QIcon(QStringLiteral(":/icons/open.png")), QIcon(QStringLiteral(":/icons/save.png")),
              QIcon(QStringLiteral(":/icons/exit.png"))};
}

void TForm1::BuildNewMenu(QMenu& parent, const QString& caption)
{
    // One item per draw's table.
    mmmNew = parent.addMenu(caption);
    mmmNew->setObjectName(QStringLiteral("mmmNew"));
    mmmNew->menuAction()->setObjectName(QStringLiteral("mmmNew"));
    const std::vector<TPrizeTemplate> templates = PrizeTemplates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        QAction* item = mmmNew->addAction(FromCp932(templates[i].MenuLabel));
        // Names count from 1, so the first template's item is mmmNew1, while NewItems holds it at
        // index 0.
        item->setObjectName(QStringLiteral("mmmNew%1").arg(i + 1));
        // The table is copied into the handler because the list of templates is local and gone
        // when this method returns.
        connect(item, &QAction::triggered, this, [this, table = templates[i].Table] { Document.New(table); });
        NewItems.push_back(item);
    }
}

// A file dialog costs more to build than the whole window: each is built on
// its first showing and kept.
QFileDialog& TForm1::FileDialog(TFileDialogKind kind)
{
    // Open: the folder and the file must exist. Save: the overwrite question
    // (Qt's default), and new names welcome.
    switch (kind) {
    case TFileDialogKind::Open:
        if (!Open1)
            Open1 = BuildFileDialog(DesktopRef, *this, "Open1", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
        return *Open1;
    case TFileDialogKind::Calendar:
        if (!SaveCalendar)
            SaveCalendar = BuildFileDialog(DesktopRef, *this, "SaveCalendar", QFileDialog::AcceptSave,
                                           QFileDialog::AnyFile, CalendarFileFilter());
        return *SaveCalendar;
    // These kinds all end at Save1 below. Naming them instead of using a default lets the compiler
    // warn when a new kind is not handled.
    case TFileDialogKind::Save:
    case TFileDialogKind::RecordCsv:  // the record window keeps its own
    case TFileDialogKind::RecordXlsx:
    case TFileDialogKind::RecordImport:
        break;
    }
    if (!Save1)
        Save1 = BuildFileDialog(DesktopRef, *this, "Save1", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return *Save1;
}

// BuildMenu must have run, since this uses both the stored actions and Image1. Rows with -1 are
// skipped before the number is turned into an unsigned index.
void TForm1::AttachMenuImages()
{
    for (const TItemBinding& row : ItemBindings)
        if (row.Image >= 0)
            (this->*row.Member)->setIcon(Image1[static_cast<std::size_t>(row.Image)]);
}

// adjustSize fits a label only once, so it has to be repeated after a change of font or caption,
// or the text may be cut off.
void TForm1::FitLabels()
{
    // Labels size themselves to their caption; the group box sizes its own
    // on a change of face.
    for (QLabel* TForm1::*label : EntryLabelMembers)
        (this->*label)->adjustSize();
}
