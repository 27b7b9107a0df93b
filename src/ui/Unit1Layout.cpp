// The main window's layout: its controls, menus and dialogs from tables,
// each under its specification name.

#include "Unit1.h"

#include "Cp932Text.h"
#include "Desktop.h"
#include "EntryKeys.h"
#include "NumberEntry.h"
#include "LayoutFonts.h"
#include "PrizeGrid.h"
#include "PrizeTable.h"
#include "TopLineBevel.h"
#include "WorkAreaCentring.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <span>

namespace {

constexpr int ClientWidth = 341;
constexpr int ClientHeight = 177;
constexpr int GrpLeft = 132;
constexpr int GrpTop = 8;
constexpr int GrpMargin = 8;  // between the group box and the client's right and bottom edges
constexpr const char* TagProperty = "Tag";

struct TLabelRow {
    QLabel* TForm1::*Member;
    const char* Name;
    int Left, Top;
    const char* Caption;
};

constexpr TLabelRow EntryLabels[] = {
    {&TForm1::Lab1, "Lab1", 8, 12, "下１桁～６桁:"},
    {&TForm1::Lab2, "Lab2", 80, 12, "（"},
    {&TForm1::Lab3, "Lab3", 108, 12, "桁）"},
};

// In tab order: the calculator's rows 7 8 9, 4 5 6, 1 2 3, then 0.
struct TKeyRow {
    QPushButton* TForm1::*Member;
    int Digit;
    int Left, Top;
};

constexpr TKeyRow KeypadKeys[] = {
    {&TForm1::BtnN7, 7, 8, 60},   {&TForm1::BtnN8, 8, 48, 60},   {&TForm1::BtnN9, 9, 88, 60},
    {&TForm1::BtnN4, 4, 8, 88},   {&TForm1::BtnN5, 5, 48, 88},   {&TForm1::BtnN6, 6, 88, 88},
    {&TForm1::BtnN1, 1, 8, 116},  {&TForm1::BtnN2, 2, 48, 116},  {&TForm1::BtnN3, 3, 88, 116},
    {&TForm1::BtnN0, 0, 8, 144},
};

struct TMenuItemRow {
    QAction* TForm1::*Member;
    const char* Name;
    const char* Caption;  // "-": a separator
    QKeySequence Shortcut;
    int Image;  // number in Image1, or -1
    int Tag;    // auto-check digit count, or -1
};

struct TMenuRow {
    QMenu* TForm1::*Member;
    const char* Name;
    const char* Caption;
    std::vector<TMenuItemRow> Items;
};

const std::vector<TMenuRow>& MenuTree()
{
    static const std::vector<TMenuRow> tree{
        {&TForm1::mmmFile, "mmmFile", "ファイル(&F)",
         {
             {&TForm1::mmmOpen, "mmmOpen", "構成をファイルから開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), 0, -1},
             {&TForm1::mmmSave, "mmmSave", "この構成をファイルに保存(&S)...", QKeySequence(Qt::CTRL | Qt::Key_S), 1, -1},
             {&TForm1::mmmOverwrite, "mmmOverwrite", "上書き保存(&W)", {}, -1, -1},
             {&TForm1::mmmEdit, "mmmEdit", "等級の編集(&E)...", {}, -1, -1},
             {&TForm1::mmmRecord, "mmmRecord", "確認の記録(&L)...", QKeySequence(Qt::CTRL | Qt::Key_L), -1, -1},
             {&TForm1::mmmImages, "mmmImages", "画像から読み取り(&I)...", {}, -1, -1},
             {&TForm1::mmm100, "mmm100", "-", {}, -1, -1},
             {&TForm1::mmmExit, "mmmExit", "アプリケーションの終了(&X)", {}, 2, -1},
         }},
        {&TForm1::mmmAutoMenu, "mmmAutoMenu", "自動確認(&A)",
         {
             {&TForm1::mmmAuto1, "mmmAuto1", "下１桁目で自動確認(&1)", {}, -1, 1},
             {&TForm1::mmmAuto2, "mmmAuto2", "下２桁目で自動確認(&2)", {}, -1, 2},
             {&TForm1::mmmAuto3, "mmmAuto3", "下３桁目で自動確認(&3)", {}, -1, 3},
             {&TForm1::mmmAuto4, "mmmAuto4", "下４桁目で自動確認(&4)", {}, -1, 4},
             {&TForm1::mmmAuto5, "mmmAuto5", "下５桁目で自動確認(&5)", {}, -1, 5},
             {&TForm1::mmmAuto6, "mmmAuto6", "６桁目で自動確認(&6)", {}, -1, 6},
             {&TForm1::mmmAuto0, "mmmAuto0", "自動確認は行わない(&N)", {}, -1, 0},
         }},
        {&TForm1::mmmHelp, "mmmHelp", "ヘルプ(&H)",
         {
             {&TForm1::mmmUse, "mmmUse", "使い方(&H)...", QKeySequence(Qt::Key_F1), -1, -1},
             {&TForm1::mmmReadme, "mmmReadme", "説明ファイル(&R)...", {}, -1, -1},
             {&TForm1::mmm301, "mmm301", "-", {}, -1, -1},
             {&TForm1::mmmVersion, "mmmVersion", "バージョン情報(&V)...", {}, -1, -1},
         }},
    };
    return tree;
}

// Labels size themselves to their caption; the row says where they stand.
void BuildLabels(TForm1& form, std::span<const TLabelRow> rows, QWidget& parent)
{
    for (const TLabelRow& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.Caption), &parent);
        label->setObjectName(QString::fromLatin1(row.Name));
        label->move(row.Left, row.Top);
        label->adjustSize();
        form.*row.Member = label;
    }
}

QFileDialog* BuildFileDialog(QWidget& owner, const char* name, QFileDialog::AcceptMode mode,
                             QFileDialog::FileMode files)
{
    auto* dialog = new QFileDialog(&owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(files);
    dialog->setNameFilter(QStringLiteral("当せん番号構成ファイル (*.dat)"));
    dialog->setDefaultSuffix(QStringLiteral("dat"));
    // Windows lists X.DAT under *.dat too.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

} // namespace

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
    setFont(LayoutFont(12));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);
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
    for (const TKeyRow& key : KeypadKeys) {
        setTabOrder(previous, this->*key.Member);
        previous = this->*key.Member;
    }
    setTabOrder(previous, BtnOk);
    ChainTabOrder();
    new TEntryKeys(*Edit, {BtnN0, BtnN1, BtnN2, BtnN3, BtnN4, BtnN5, BtnN6, BtnN7, BtnN8, BtnN9, BtnOk}, this);
}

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
    BuildLabels(*this, EntryLabels, client);
    DigitCaption.emplace(std::vector<QLabel*>{Lab1, Lab2, Lab3});

    Edit = new TDigitEdit(EntryMaxBytes, TDigitEdit::TFocusOut::KeepSelection, &client);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setGeometry(8, 28, 117, 24);
    Edit->setFont(DigitFieldFont(16, true));
    Edit->setAccessibleName(QStringLiteral("番号 下１桁～６桁"));
    Edit->installEventFilter(this);
    Edit->SetRefusalSound([this] { DesktopRef.Beep(TSound::Refused); });
    connect(Edit, &QLineEdit::textChanged, this, [this] { Checking.EntryChanged(); });
}

void TForm1::BuildKeypad(QWidget& client)
{
    for (const TKeyRow& key : KeypadKeys) {
        auto* button = new QPushButton(QString(QChar(u'０' + key.Digit)), &client);
        button->setObjectName(QStringLiteral("BtnN%1").arg(key.Digit));
        button->setGeometry(key.Left, key.Top, 37, 25);
        button->setFont(LayoutFont(15));
        button->setProperty(TagProperty, key.Digit);
        button->setAccessibleName(QString::number(key.Digit));
        // Enter on a focused button clicks it; Qt does that only in dialogs unless told.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, digit = key.Digit] { BtnN0Click(digit); });
        this->*key.Member = button;
    }

    BtnOk = new QPushButton(QStringLiteral("確認"), &client);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(48, 144, 77, 25);
    BtnOk->setAccessibleName(QStringLiteral("確認"));
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { Checking.Check(); });
}

void TForm1::BuildSlots(QWidget& client)
{
    Grp = new TPrizeGrid(*this, [this] { DesktopRef.Beep(TSound::Refused); }, &client);
    Grp->move(GrpLeft, GrpTop);
    // Its rows come with the table of the start-up (see the constructor).
}

QLabel* TForm1::PrizeLabel(std::size_t row) const
{
    return row >= 1 && row <= Grp->RowCount() ? Grp->Label(row - 1) : nullptr;
}

TDigitEdit* TForm1::PrizeField(std::size_t row, std::size_t number) const
{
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
    const QSize client(std::max(ClientWidth, GrpLeft + Grp->width() + GrpMargin),
                       std::max(ClientHeight, GrpTop + Grp->height() + GrpMargin));
    QWidget& area = *centralWidget();
    if (area.size() == client)
        return;
    area.setFixedSize(client);
    Bev1->resize(client.width(), Bev1->height());
    layout()->activate();
    if (Shown)
        Centring->Centre();
}

void TForm1::BuildMenu()
{
    Menu1 = menuBar();
    Menu1->setObjectName(QStringLiteral("Menu1"));
    Menu1->setNativeMenuBar(false);
    AutoGroup = new QActionGroup(this);
    AutoGroup->setExclusive(true);

    for (const TMenuRow& menuRow : MenuTree()) {
        QMenu* menu = Menu1->addMenu(QString::fromUtf8(menuRow.Caption));
        menu->setObjectName(QString::fromLatin1(menuRow.Name));
        this->*menuRow.Member = menu;
        for (const TMenuItemRow& row : menuRow.Items) {
            QAction* item = std::string_view(row.Caption) == "-"
                                ? menu->addSeparator()
                                : menu->addAction(QString::fromUtf8(row.Caption));
            item->setObjectName(QString::fromLatin1(row.Name));
            item->setShortcut(row.Shortcut);
            if (row.Tag >= 0) {
                item->setProperty(TagProperty, row.Tag);
                item->setCheckable(true);
                AutoGroup->addAction(item);
                AutoItems[static_cast<std::size_t>(row.Tag)] = item;
                // triggered, not toggled: ticking at start writes nothing,
                // and choosing the ticked item writes again.
                connect(item, &QAction::triggered, this, [this, digits = row.Tag] { Checking.ChooseAutoCheck(digits); });
            }
            this->*row.Member = item;
        }
    }

    BuildNewMenu();

    Image1 = {QIcon(QStringLiteral(":/icons/open.png")), QIcon(QStringLiteral(":/icons/save.png")),
              QIcon(QStringLiteral(":/icons/exit.png"))};
}

void TForm1::BuildNewMenu()
{
    // After Save: one item per draw's table.
    mmmNew = new QMenu(QStringLiteral("新しい構成(&N)"), mmmFile);
    mmmNew->setObjectName(QStringLiteral("mmmNew"));
    mmmNew->menuAction()->setObjectName(QStringLiteral("mmmNew"));
    mmmFile->insertMenu(mmmEdit, mmmNew);
    const std::vector<TPrizeTemplate> templates = PrizeTemplates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        QAction* item = mmmNew->addAction(FromCp932(templates[i].MenuLabel));
        item->setObjectName(QStringLiteral("mmmNew%1").arg(i + 1));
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
    QFileDialog*& dialog = kind == TFileDialogKind::Open ? Open1 : Save1;
    if (!dialog)
        dialog = kind == TFileDialogKind::Open
                     ? BuildFileDialog(*this, "Open1", QFileDialog::AcceptOpen, QFileDialog::ExistingFile)
                     : BuildFileDialog(*this, "Save1", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return *dialog;
}

void TForm1::AttachMenuImages()
{
    for (const TMenuRow& menuRow : MenuTree())
        for (const TMenuItemRow& row : menuRow.Items)
            if (row.Image >= 0)
                (this->*row.Member)->setIcon(Image1[static_cast<std::size_t>(row.Image)]);
}

void TForm1::FitLabels()
{
    // Labels size themselves to their caption; the group box sizes its own
    // on a change of face.
    for (const TLabelRow& row : EntryLabels)
        (this->*row.Member)->adjustSize();
}
