#include "Unit1.h"

#include "Application.h"
#include "Cp932Path.h"
#include "Cp932Text.h"
#include "Desktop.h"
#include "HelpTexts.h"
#include "DigitEdit.h"
#include "EntryKeys.h"
#include "LayoutFonts.h"
#include "HostPath.h"
#include "LabelFit.h"
#include "IniFile.h"
#include "NumberEntry.h"
#include "Placement.h"
#include "PrizeGrid.h"
#include "PrizeTable.h"
#include "PrizeTableEditor.h"
#include "CardReading.h"
#include "ReadingWindow.h"
#include "RecordWindow.h"
#include "Settings.h"
#include "StartupTexts.h"
#include "TopLineBevel.h"
#include "UnitVersion.h"
#include "WorkAreaCentring.h"
#include "WinningNumberFile.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <span>
#include <utility>
#include <vector>

const QString AppTitle = QStringLiteral("タビンコ");
TForm1* Form1 = nullptr;
bool SuppressEntryChange = false;

namespace {

constexpr int ClientWidth = 341;
constexpr int ClientHeight = 177;
constexpr int GrpLeft = 132;
constexpr int GrpTop = 8;
constexpr int GrpMargin = 8;  // between the group box and the client's right and bottom edges
constexpr const char* TagProperty = "Tag";

// Shown after AppTitle in the usage box.
constexpr const char16_t* UsageText =
    u"の使い方\r\n\r\nお年玉付き年賀はがき右下にある番号の\r\n"
    u"下１桁～６桁を左側のテキスト ボックスに入力して、\r\n"
    u"[確認] ボタンか [Enter] キーを押して下さい。\r\n"
    u"また、指定した桁数で自動的に確認することもできます。\r\n\r\n"
    u"当せんした場合、該当するテキスト ボックスが [水色] に、\r\n"
    u"当せんの可能性がある場合は [黄色] で表示されます。";

const QString ReadmeName = QStringLiteral("tavinko.txt");

std::filesystem::path HostPath(const QString& name)
{
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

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
             {&TForm1::mmmEdit, "mmmEdit", "等級の編集(&E)...", {}, -1, -1},
             {&TForm1::mmmRecord, "mmmRecord", "確認の記録(&L)...", QKeySequence(Qt::CTRL | Qt::Key_L), -1, -1},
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

void SetCaption(QLabel& label, const QString& caption)
{
    if (label.text() == caption)
        return;
    label.setText(caption);
    label.adjustSize();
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

// A kept QFileDialog remembers the folder and name of a cancelled showing:
// it is given the form's file name before each one.
void GiveFileName(QFileDialog& dialog, const std::string& cp932Path)
{
    const auto host = cp932Path.empty() ? std::nullopt : ToHostPath(cp932Path);
    dialog.selectFile(host ? QFile::decodeName(host->native().c_str()) : QString());
}

} // namespace

QString CaptionForFile(std::string_view cp932Path)
{
    return FromCp932(FileNamePart(cp932Path)) + QStringLiteral(" - ") + AppTitle;
}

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

TForm1::TForm1(TDesktop& desktop, TForm1Folders folders, QWidget* parent)
    : QMainWindow(parent), DesktopRef(desktop), Folders(std::move(folders))
{
    Form1 = this;
    BuildWindow();
    Centring = new TWorkAreaCentring(*this);
    // The create handler runs once the whole form exists; what escapes it is
    // shown, and the window comes up with what it had done so far.
    try {
        FormCreate();
    } catch (const std::exception& error) {
        ShowException(DesktopRef, QString::fromLocal8Bit(error.what()));
    }
    // Built once, with the table the start-up loaded; when it loaded none,
    // the nine empty fields of the layout.
    if (Grp->RowCount() == 0)
        ShowTable(TableOf2004({}));
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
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
    connect(Edit, &QLineEdit::textChanged, this, [this] { EditChange(); });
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
        connect(button, &QPushButton::clicked, this, [this, button] { BtnN0Click(*button); });
        this->*key.Member = button;
    }

    BtnOk = new QPushButton(QStringLiteral("確認"), &client);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(48, 144, 77, 25);
    BtnOk->setAccessibleName(QStringLiteral("確認"));
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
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

void TForm1::ShowTable(const TPrizeTable& table)
{
    Grp->SetTable(table);
    GridChanged();
}

void TForm1::GridChanged()
{
    // The same rows again keep the fields: a text that stays keeps its mark.
    Grp->SetAllMarks(smUnchecked);
    FitToGrid();
    ChainTabOrder();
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
            }
            this->*row.Member = item;
        }
    }

    BuildNewMenu();
    // After the record: the cards of image files, read by tavinko-scan.
    mmmImages = new QAction(FromCp932(ReadImagesCommandCaption()), mmmFile);
    mmmImages->setObjectName(QStringLiteral("mmmImages"));
    mmmFile->insertAction(mmm100, mmmImages);
    setAcceptDrops(true);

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
        connect(item, &QAction::triggered, this, [this, table = templates[i].Table] { mmmNewClick(table); });
        NewItems.push_back(item);
    }
}

// A file dialog costs more to build than the whole window: each is built on
// its first showing and kept.
QFileDialog& TForm1::OpenDialog()
{
    // The folder and the file must exist.
    if (!Open1)
        Open1 = BuildFileDialog(*this, "Open1", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    return *Open1;
}

QFileDialog& TForm1::SaveDialog()
{
    // The overwrite question (Qt's default), and new names welcome.
    if (!Save1)
        Save1 = BuildFileDialog(*this, "Save1", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return *Save1;
}

void TForm1::AttachMenuImages()
{
    for (const TMenuRow& menuRow : MenuTree())
        for (const TMenuItemRow& row : menuRow.Items)
            if (row.Image >= 0)
                (this->*row.Member)->setIcon(Image1[static_cast<std::size_t>(row.Image)]);
}

void TForm1::FormCreate()
{
    AttachMenuImages();
    DataFolder = ChooseDataFolder(HostPath(Folders.Program), HostPath(Folders.UserData));
    if (DataFolder.Kind == TDataFolderKind::None) {
        // No folder to keep files in: the built-in set, and with no settings
        // file every later setting write fails without a word.
        SettingsPath.clear();
        AutoCheckDigits = 0;
        WarnNoDataFolder();
        AutoItems[0]->setChecked(true);
        ShowTable(TableOf2004(Default2004Numbers()));
        setWindowTitle(AppTitle);
        return;
    }
    if (const TCarryOver carried = CarryOverProgramFiles(HostPath(Folders.Program), DataFolder);
        !carried.Files.empty()) {
        const TStartupNotice notice = CarryOverNotice(carried);
        DesktopRef.MessageBox(this, FromCp932(notice.Text), AppTitle,
                              notice.IsWarning ? QMessageBox::Warning : QMessageBox::Information,
                              QMessageBox::Ok);
    }
    if (const auto path = LoadAtStartup())
        setWindowTitle(CaptionForFile(*path));
}

void TForm1::WarnNoDataFolder()
{
    const auto line = [](const QString& folder, const QString& name, TFolderUse use) {
        const QString shown = QDir::toNativeSeparators(folder);
        switch (use) {
        case TFolderUse::NoFolder:
            return name + QStringLiteral("が見つかりません。");
        case TFolderUse::NoCp932Form:
            return name + QStringLiteral("「%1」の名前は CP932 で表せません。").arg(shown);
        case TFolderUse::Installed:
            return name + QStringLiteral("「%1」はインストール先なので、ファイルを置きません。").arg(shown);
        case TFolderUse::NotWritable:
        case TFolderUse::Usable:
            break;
        }
        return name + QStringLiteral("「%1」に書き込めません。").arg(shown);
    };
    const QString text =
        QStringLiteral("設定ファイルと当せん番号構成ファイルを置けるフォルダがありません。\r\n")
        + line(Folders.Program, QStringLiteral("プログラムのフォルダ"), DataFolder.ProgramUse)
        + QStringLiteral("\r\n")
        + line(Folders.UserData, QStringLiteral("ユーザーのデータ フォルダ"),
               DataFolder.UserUse.value_or(TFolderUse::NoFolder))
        + QStringLiteral("\r\n\r\n2004 年の当せん番号で起動します。設定は保存されません。");
    DesktopRef.MessageBox(this, text, AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

std::optional<std::string> TForm1::LoadAtStartup()
{
    const TStartupResult startup = LoadStartupFilesIn(DataFolder.Path);
    if (startup.ConversionError) {
        // As the form's creation shows an escaping conversion error; the
        // window then comes up as laid out.
        ShowException(DesktopRef, FromCp932(*startup.ConversionError));
        return std::nullopt;
    }
    AutoItems[static_cast<std::size_t>(startup.AutoCheckDigits)]->setChecked(true);
    if (startup.File.UnusablePath)
        WarnFileNotRead(*startup.File.UnusablePath, StoreFaultText(startup.File.UnusableFault),
                        QStringLiteral("2004 年の当せん番号で起動します。"));
    if (startup.File.Created2004)
        ShowCreatedNotice(startup.File.Created2004Fault);
    // An invalid table is named; its nine keys come up as the 2004 table.
    const TLoadedTable& loaded = startup.Table;
    if (loaded.Error)
        WarnTableNotLoaded(startup.File.Path, loaded);
    WarnRowsLeftOut(startup.File.Path, loaded.IgnoredRows);
    KeepInvalidPrizeSections = loaded.Fault == TStoreFault::InvalidTable;
    ShowTable(loaded.Table);
    Open1FileName = startup.File.Path;
    Save1FileName = startup.File.Path;
    return startup.File.Path;
}

void TForm1::WarnFileNotRead(const std::string& path, const std::string& cause, const QString& outcome)
{
    Warn(QStringLiteral("ファイル '%1' は読み込めません。\r\n").arg(FromCp932(path)) + FromCp932(cause)
         + (outcome.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + outcome));
}

// "[Prize3] [Prize5]", as the file names them.
static QString SectionList(const std::vector<std::string>& sections)
{
    QStringList names;
    for (const std::string& section : sections)
        names.append(u'[' + FromCp932(section) + u']');
    return names.join(u' ');
}

void TForm1::WarnRowsLeftOut(const std::string& path, const std::vector<std::string>& sections)
{
    if (sections.empty())
        return;
    Warn(QStringLiteral("ファイル '%1' の等級のセクション %2 は、その前の番号の等級がないため読み込んでいません。\r\n"
                        "保存しても、これらのセクションは書き換えずに残します。")
             .arg(FromCp932(path), SectionList(sections)));
}

bool TForm1::AskToSaveRowsReadAfter(const std::string& path, const std::vector<std::string>& sections)
{
    const QString text =
        QStringLiteral("ファイル '%1' にある等級のセクション %2 は、今は読み込まれていませんが、"
                       "この構成を保存すると、等級として読み込まれるようになります。\r\n保存しますか？")
            .arg(FromCp932(path), SectionList(sections));
    return DesktopRef.MessageBox(this, text, AppTitle, QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TForm1::WarnTableNotLoaded(const std::string& path, const TLoadedTable& loaded)
{
    const QString cause = FromCp932(loaded.Error.value_or(std::string()));
    if (loaded.Fault != TStoreFault::InvalidTable) {
        WarnFileNotRead(path, loaded.Error.value_or(std::string()),
                        QStringLiteral("ファイルは読み込んでいません。当せん番号の欄は空です。"));
        return;
    }
    Warn(QStringLiteral("ファイル '%1' の等級を読み込めません。\r\n").arg(FromCp932(path)) + cause
         + QStringLiteral("\r\n\r\n2004 年の等級で、９つの当せん番号を読み込みました。\r\n"
                          "保存しても、このファイルの等級のセクション (Prize1 など) は書き換えずに残すので、"
                          "手で直すことができます。"));
}

void TForm1::ShowCreatedNotice(TStoreFault fault)
{
    if (fault == TStoreFault::None) {
        DesktopRef.MessageBox(this,
                              QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
                                             "（この構成ファイルはオリジナルのものも作れます）"),
                              AppTitle, QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    // The folder cannot be written after all: say so instead of claiming the file was made.
    const QString folder =
        DataFolder.Kind == TDataFolderKind::Program
            ? QStringLiteral("プログラムのフォルダ")
            : QStringLiteral("ユーザーのデータ フォルダ「%1」").arg(QDir::toNativeSeparators(Folders.UserData));
    DesktopRef.MessageBox(this,
                          QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を")
                              + folder + QStringLiteral("に作成できませんでした。\r\n")
                              + FromCp932(StoreFaultText(fault)),
                          AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

void TForm1::showEvent(QShowEvent* event)
{
    // Once, before the first showing; a restore from minimised comes here too.
    if (!Shown) {
        Shown = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TForm1::FormShow()
{
    Grp->SetAllMarks(smUnchecked);
    SuppressEntryChange = false;
    // No operating-system version to ask here: the face of the later systems.
    QFont windowFont = font();
    windowFont.setFamily(QStringLiteral("MS UI Gothic"));
    setFont(windowFont);
    // Labels size themselves to their caption; the group box has sized its
    // own on the change of face.
    for (const TLabelRow& row : EntryLabels)
        (this->*row.Member)->adjustSize();
    FitToGrid();
    Centring->Centre();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the ten digit fields are watched, and only key presses matter:
    // shortcut overrides must pass, or Ctrl+O and Ctrl+S would die in a field.
    if (event->type() == QEvent::KeyPress)
        if (qobject_cast<QLineEdit*>(watched))
            return FieldKeyPress(static_cast<const QKeyEvent&>(*event));
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::FieldKeyPress(const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The window's default button.
        BtnOk->click();
        return true;
    }
    const std::optional<char> typed = TypedCharacter(event);
    if (!typed)
        return false;
    char key = *typed;
    EditKeyPress(key);
    return key == '\0';
}

void TForm1::EditKeyPress(char& key)
{
    if (!IsEntryKey(key))
        key = '\0';
}

void TForm1::EditChange()
{
    if (SuppressEntryChange)
        return;
    // The result read on the entry is that of the number it holds, or none.
    Edit->setAccessibleDescription(QString());
    const std::size_t length = Cp932Length(Edit->text());
    if (const auto caption = DigitCountCaption(length)) {
        SetCaption(*Lab2, FromCp932(*caption));
        DigitCaption->Update();
    }
    // Only the first field (Edit1_1) is asked: a check colours them all, so
    // it stands for them.
    if (!SlotFields().empty() && FieldMark(*SlotFields().front()) != smUnchecked)
        Grp->SetAllMarks(smUnchecked);
    if (IsAutoCheckDue(length, AutoCheckDigits))
        BtnOk->click();
}

void TForm1::BtnN0Click(QPushButton& button)
{
    const int digit = button.property(TagProperty).toInt();
    // The entry keeps its selection while the button has the focus.
    const QString text = Edit->text();
    const int selLength = Edit->selectionLength();
    const int selStart = selLength > 0 ? Edit->selectionStart() : Edit->cursorPosition();
    const QStringView view(text);
    if (!ApplyKeypadDigit(ToCp932Lossy(text), Cp932Length(view.first(selStart)),
                          Cp932Length(view.sliced(selStart, selLength)), digit))
        return;  // a full entry with nothing selected: no change at all
    // The deletion is not a change of the entry of its own; the insertion is
    // exactly one, with the flag clear.
    SuppressEntryChange = true;
    if (selLength > 0)
        Edit->del();
    SuppressEntryChange = false;
    Edit->insert(QString::number(digit));
}

void TForm1::BtnOkClick()
{
    const std::string entry = Edit->Cp932TextLossy();
    TPrizeTable table = Grp->Table();
    const TTableCheckResult result = CheckPrizeTable(entry, table);
    RecordCheck(entry, table, result);
    Grp->ShowCheck(table, result);
    DesktopRef.Beep(result.AnyMatched ? TSound::Match : TSound::NoMatch);
    Edit->setFocus();
    if (!Edit->text().isEmpty())
        Edit->setSelection(0, static_cast<int>(Edit->text().size()));
}

void TForm1::RecordCheck(std::string_view entry, const TPrizeTable& table, const TTableCheckResult& result)
{
    // A screen reader following the focus finds the result on the entry:
    // this check's, or none when it recorded nothing, never an older one.
    const TRecordedCheck* check = Record.Add(entry, table, result, CurrentRecordTime());
    Edit->setAccessibleDescription(check ? FromCp932(SpokenResult(*check)) : QString());
    if (RecordWindow)
        RecordWindow->ShowNewChecks();
}

void TForm1::CheckPastedNumbers(std::span<const std::string> numbers, bool last)
{
    if (numbers.empty())
        return;
    TPrizeTable table = Grp->Table();
    const TRecordTime time = CurrentRecordTime();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        Record.Check(numbers[i], table, time);
    if (!last) {  // the record window shows the lines when the paste ends
        Record.Check(numbers.back(), table, time);
        return;
    }
    // The last one is checked as typed, once: not again by auto-check.
    const int autoCheckDigits = std::exchange(AutoCheckDigits, 0);
    Edit->setText(FromCp932(numbers.back()));
    AutoCheckDigits = autoCheckDigits;
    BtnOkClick();
    activateWindow();  // from the record window's button: the keyboard back to the entry
}

void TForm1::ConnectMenuCommands()
{
    connect(mmmOpen, &QAction::triggered, this, [this] { mmmOpenClick(); });
    connect(mmmSave, &QAction::triggered, this, [this] { mmmSaveClick(); });
    connect(mmmEdit, &QAction::triggered, this, [this] { mmmEditClick(); });
    connect(mmmRecord, &QAction::triggered, this, [this] { mmmRecordClick(); });
    connect(mmmImages, &QAction::triggered, this, [this] { ReadImageFiles({}); });
    connect(mmmExit, &QAction::triggered, this, [this] { mmmExitClick(); });
    connect(mmmUse, &QAction::triggered, this, [this] { mmmUseClick(); });
    connect(mmmReadme, &QAction::triggered, this, [this] { mmmReadmeClick(); });
    connect(mmmVersion, &QAction::triggered, this, [this] { mmmVersionClick(); });
    // triggered, not toggled: ticking at start writes nothing, and choosing
    // the ticked item writes again.
    for (QAction* item : AutoItems)
        connect(item, &QAction::triggered, this, [this, item] { mmmAuto0Click(*item); });
}

void TForm1::Warn(const QString& text)
{
    DesktopRef.MessageBox(this, text, AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

std::optional<std::string> TForm1::ChooseFile(QFileDialog& dialog, const std::string& fileName)
{
    GiveFileName(dialog, fileName);
    if (!DesktopRef.RunFileDialog(dialog))
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    const QString chosen = files.first();
    if (auto path = ToCp932Path(HostPath(chosen)))
        return path;
    Warn(QStringLiteral("ファイル名 '%1' には、このプログラムで扱えない文字が含まれています。\r\n"
                        "別の名前のファイルを選んでください。")
             .arg(chosen));
    return std::nullopt;
}

void TForm1::mmmOpenClick()
{
    const auto path = ChooseFile(OpenDialog(), Open1FileName);
    if (!path)
        return;
    // A refused file stays in the open dialog, so that the next Open shows it.
    Open1FileName = *path;
    if (!HasDatExtension(*path)) {
        Warn(QStringLiteral("指定したファイルは開けません。"));
        return;
    }
    // A file too large to read or an invalid table: nothing of it comes in,
    // nothing moves to it.
    const TLoadedTable loaded = LoadPrizeTable(*path);
    if (loaded.Error && loaded.Fault != TStoreFault::InvalidTable && loaded.Fault != TStoreFault::FileTooLarge) {
        WarnFileNotRead(*path, *loaded.Error, {});  // a FIFO, a folder, no permission
        return;
    }
    if (loaded.Error) {
        Warn(QStringLiteral("ファイル '%1' は開けません。\r\n").arg(FromCp932(*path)) + FromCp932(*loaded.Error));
        return;
    }
    Save1FileName = *path;
    KeepInvalidPrizeSections = false;
    ShowTable(loaded.Table);
    WriteFileSetting(*path);
    setWindowTitle(CaptionForFile(*path));
    WarnRowsLeftOut(*path, loaded.IgnoredRows);
}

void TForm1::mmmSaveClick()
{
    const auto path = ChooseFile(SaveDialog(), Save1FileName);
    if (!path)
        return;
    // Pasted text may hold what a file cannot: say which field, write nothing.
    TPrizeTable table;
    if (const QLineEdit* field = Grp->ReadStorableTable(table)) {
        Warn(QStringLiteral("「%1」の欄に、ファイルに保存できない文字か改行があります。\r\n"
                            "構成は保存しませんでした。")
                 .arg(field->accessibleName()));
        return;
    }
    // Nothing moves to a file that was not written: neither dialog, the
    // setting nor the caption.
    std::string refusedField;
    const auto fault = StoreTableInUse(*path, table, refusedField);
    if (!fault)
        return;  // the user chose not to save
    if (*fault != TStoreFault::None) {
        Warn(QStringLiteral("構成をファイル '%1' に保存できませんでした。\r\n").arg(FromCp932(*path))
             + FromCp932(StoreFaultText(*fault))
             + (refusedField.empty() ? QString() : QStringLiteral("（%1）").arg(FromCp932(refusedField))));
        return;
    }
    Save1FileName = *path;
    Open1FileName = *path;
    WriteFileSetting(*path);
    setWindowTitle(CaptionForFile(*path));
}

std::optional<TStoreFault> TForm1::StoreTableInUse(const std::string& path, const TPrizeTable& table,
                                                   std::string& refusedField)
{
    // Over Prize sections that could not be read, only the nine keys: the
    // rows stay in the file as they are, for the user to mend.
    if (KeepInvalidPrizeSections)
        if (const auto nine = NineSlotsOf(table); nine && LoadPrizeTable(path).Fault == TStoreFault::InvalidTable)
            return StoreWinningNumbers(path, *nine);
    // Kept sections that the saved file would read as rows: asked first,
    // before the folder's lock; the save goes on only over the file as it
    // was when asked, else it looks and asks again.
    for (;;) {
        const TPrizeTableSavePlan plan = PlanPrizeTableSave(path, table);
        if (!plan.RowsReadOtherwise.empty() && !AskToSaveRowsReadAfter(path, plan.RowsReadOtherwise))
            return std::nullopt;
        const TStoreFault fault = StorePrizeTableOver(path, table, plan.FileBytes, &refusedField);
        if (fault != TStoreFault::FileChanged)
            return fault;
    }
}

void TForm1::mmmNewClick(const TPrizeTable& table)
{
    KeepInvalidPrizeSections = false;
    ShowTable(table);
    // No file yet: the first Save asks for a name, and nothing is written before.
    Open1FileName.clear();
    Save1FileName.clear();
    setWindowTitle(QStringLiteral("無題 - ") + AppTitle);
}

void TForm1::mmmEditClick()
{
    TPrizeTableEditor editor(DesktopRef, Grp->Table(), this);
    DesktopRef.RunModal(editor);
    if (editor.result() != QDialog::Accepted)
        return;
    KeepInvalidPrizeSections = false;
    Grp->Reshape(editor.Table(), editor.Origins());
    GridChanged();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A table that grows the window must not grow it over the record.
    if (RecordWindow)
        RecordWindow->FollowResized(*this);
}

void TForm1::mmmRecordClick()
{
    if (!RecordWindow) {
        RecordWindow = new TRecordWindow(
            DesktopRef, Record,
            [this](std::span<const std::string> numbers, bool last) { CheckPastedNumbers(numbers, last); },
            [this] { Edit->setAccessibleDescription(QString()); }, this);
        RecordWindow->SetReadImages([this](const QStringList& files) { ReadImageFiles(files); });
    }
    RecordWindow->ShowBeside(*this);
}

void TForm1::ReadImageFiles(const QStringList& files)
{
    // The reader is a program of its own, looked for at each use: it may
    // have been installed since the start.
    const QString reader = FindCardReader();
    if (reader.isEmpty()) {
        Warn(FromCp932(ReaderMissingText()));
        return;
    }
    const QStringList chosen = files.isEmpty() ? ChooseImageFiles(DesktopRef, this) : files;
    if (chosen.isEmpty())
        return;
    if (!ReadingWindow)
        ReadingWindow = new TReadingWindow(
            DesktopRef, reader, [this] { return Grp->Table(); },
            [this](const std::string& number, const std::string& image) {
                // As a typed check, with the image it was read from.
                TPrizeTable table = Grp->Table();
                const TTableCheckResult result = CheckPrizeTable(number, table);
                Record.Add(number, table, result, CurrentRecordTime(), image);
                if (RecordWindow)
                    RecordWindow->ShowNewChecks();
            },
            this);
    ReadingWindow->show();
    ReadingWindow->raise();
    ReadingWindow->activateWindow();
    ReadingWindow->ReadImages(chosen);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
    ReadImageFiles(files);
}

void TForm1::mmmAuto0Click(const QAction& item)
{
    const int digits = item.property(TagProperty).toInt();
    AutoCheckDigits = digits;
    AutoItems[static_cast<std::size_t>(digits)]->setChecked(true);
    WriteAutoSetting(digits);
}

void TForm1::mmmExitClick()
{
    close();
}

void TForm1::mmmUseClick()
{
    DesktopRef.MessageBox(this, AppTitle + QString::fromUtf16(UsageText), AppTitle,
                          QMessageBox::Information, QMessageBox::Ok);
}

void TForm1::mmmReadmeClick()
{
    // Beside the program, else where the installation put the program's files.
    if (!Folders.Program.isEmpty()) {
        const QDir program(Folders.Program);
        const QString installed =
            QFile::decodeName(InstalledShareFolder(HostPath(Folders.Program)).string().c_str());
        for (const QString& path : {program.filePath(ReadmeName), QDir(installed).filePath(ReadmeName)}) {
            const QString readme = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            if (QFileInfo(readme).isFile()) {
                OpenReadme(readme);
                return;
            }
        }
    }
    DesktopRef.MessageBox(nullptr,
                          QStringLiteral("説明ファイル tavinko.txt が実行ファイルのフォルダにありません。"),
                          AppTitle, QMessageBox::Warning, QMessageBox::Ok);
}

void TForm1::OpenReadme(const QString& path)
{
    // A failure may come after the opener ran for a while: by then the window may be gone.
    TDesktop* desktop = &DesktopRef;
    DesktopRef.OpenFile(path, [window = QPointer<TForm1>(this), desktop, path](const TOpenFailure& failure) {
        if (window)
            desktop->MessageBox(nullptr, FromCp932(ReadmeNotOpenedText(ToCp932Lossy(path), failure)),
                                AppTitle, QMessageBox::Warning, QMessageBox::Ok);
    });
}

void TForm1::mmmVersionClick()
{
    ShowVersionDialog(DesktopRef, this);
}
