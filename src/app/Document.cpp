#include "app/Document.h"



#include "core/Cp932Path.h"
#include "store/HostPath.h"
#include "app/Announcement.h"
#include "app/MainTexts.h"
#include "app/PrizeGridLayout.h"
#include "app/RecordCommands.h"
#include "app/Product.h"
#include "app/StartupTexts.h"
#include "store/TextCodec.h"
#include "store/LocalTime.h"
#include "store/TextFile.h"
#include "store/WinningNumberFile.h"

#include <utility>

namespace {

// Every number at its row's width, as a check writes it back: what a check
// normalises is no change.
TPrizeTable Normalised(TPrizeTable table)
{
    for (TPrizeRow& row : table.Rows)
        for (std::string& number : row.Numbers)
            NormaliseNumber(number, static_cast<std::size_t>(row.Digits));
    return table;
}

std::filesystem::path HostOrEmpty(const std::string& cp932Path)
{
    if (cp932Path.empty())
        return {};
    return ToHostPath(cp932Path).value_or(std::filesystem::path());
}

} // namespace

std::string SuggestedFileName(const TRecordTime& today)
{
    // The numbers of a draw come out in January; from July on a new set is
    // most likely made for the coming one.
    const int year = today.Month >= 7 ? today.Year + 1 : today.Year;
    return std::to_string(year) + Utf8ToCp932Lossy("年の当せん番号.dat");
}

TDocument::TDocument(TPrompts& prompts, TShownTable& shown, TMainView& view, TChecking& checking, TClock clock)
    : Prompts(prompts), Shown(shown), View(view), Checking(checking), Clock(std::move(clock))
{
}

void TDocument::Start(const TProgramFolders& folders)
{
    Folders = folders;
    Folder = ChooseDataFolder(Folders.Program, Folders.UserData);
    if (Folder.Kind == TDataFolderKind::None) {
        StartWithoutDataFolder();
        return;
    }
    CarryOverProgramFiles();
    TStartupResult startup = LoadStartupFilesIn(Folder.Path);
    if (Folder.Kind == TDataFolderKind::Program && StartupWriteFailed(startup)) {
        // The program folder's rights allowed the write, the write failed:
        // the user's data folder serves, as for a read-only folder.
        const TDataFolder user = UserDataFolderInstead(Folder, Folders.UserData);
        if (user.Kind == TDataFolderKind::User) {
            Folder = user;
            startup = LoadStartupFilesIn(Folder.Path);
        }
    }
    SettingsFile = startup.SettingsPath;
    if (startup.ConversionError) {
        // Shown as the form's creation shows an escaping error; the window
        // then comes up as laid out, with no caption.
        Prompts.ShowError(Cp932ToUtf8Lossy(*startup.ConversionError));
        ShowLaidOut();
        return;
    }
    Checking.StartAutoCheck(startup.AutoCheckDigits, SettingsFile);
    Checking.KeepSeasonIn(Folder.Path);
    WarnOfStartupFile(startup);
    Naming = TNaming::File;
    Loaded(startup.Table.Table, startup.File.Path, startup.Table.FileBytes);
    KeepInvalidPrizeSections = startup.Table.Fault == TStoreFault::InvalidTable;
}

void TDocument::StartWithoutDataFolder()
{
    // No folder to keep files in: the built-in set, and with no settings
    // file every later setting write fails without a word.
    SettingsFile.clear();
    Prompts.Warn(NoDataFolderText(Folder, Folders.Program, Folders.UserData), TBoxScope::Window);
    Checking.StartAutoCheck(0, SettingsFile);
    Naming = TNaming::Product;
    Loaded(TableOf2004(Default2004Numbers()), {}, std::nullopt);
}

void TDocument::CarryOverProgramFiles()
{
    const TCarryOver carried = ::CarryOverProgramFiles(Folders.Program, Folder);
    if (carried.Files.empty())
        return;
    const TStartupNotice notice = CarryOverNotice(carried);
    const std::string text = Cp932ToUtf8Lossy(notice.Text);
    if (notice.IsWarning)
        Prompts.Warn(text, TBoxScope::Window);
    else
        Prompts.Inform(text, TBoxScope::Window);
}

void TDocument::WarnOfStartupFile(const TStartupResult& startup)
{
    if (startup.SettingsFault != TStoreFault::None)
        Prompts.Warn(SettingsUnusableText(startup.SettingsPath, startup.SettingsFault), TBoxScope::Window);
    if (startup.File.UnusablePath)
        Prompts.Warn(SettingFileNotReadText(*startup.File.UnusablePath, startup.File.UnusableFault),
                     TBoxScope::Window);
    if (startup.File.Created2004) {
        if (startup.File.Created2004Fault == TStoreFault::None)
            Prompts.Inform(Created2004Text(Folder), TBoxScope::Window);
        else
            Prompts.Warn(Created2004FailedText(Folder, Folders.UserData, startup.File.Created2004Fault),
                         TBoxScope::Window);
    }
    // An invalid table is named; its nine keys come up as the 2004 table.
    const TLoadedTable& loaded = startup.Table;
    if (loaded.Error)
        Prompts.Warn(TableNotLoadedText(startup.File.Path, loaded), TBoxScope::Window);
    WarnRowsLeftOut(startup.File.Path, loaded.IgnoredRows);
    WarnOfBadNumbers(startup.File.Path, loaded.BadNumbers);
    if (loaded.Empty)
        Prompts.Inform(EmptyFileText(startup.File.Path), TBoxScope::Window);
}

void TDocument::ShowLaidOut()
{
    Naming = TNaming::None;
    Loaded(TableOf2004({}), {}, std::nullopt);
}

void TDocument::Loaded(const TPrizeTable& table, const std::string& path, std::optional<std::string> fileBytes)
{
    FilePath = path;
    FileBytes = std::move(fileBytes);
    OpenName = path;
    KeepInvalidPrizeSections = false;
    Shown.Show(table);
    ShowTableWide(table);
    Baseline = Normalised(table);
    Checking.LoadedSet(FilePath, FileTitle());
    ShowCaption();
}

void TDocument::ShowTableWide(const TPrizeTable& table)
{
    const bool kumi = HasKumiCondition(table);
    View.ShowKumiField(kumi);
    View.ShowDeadline(DeadlineNotice(table.Exchange, DateOf(Clock())));
    if (!kumi) {  // a 組 typed for the table before counts for none without a condition
        View.SetKumiText({});
        Checking.KumiEdited({});
    }
}

std::optional<std::string> TDocument::ChooseFile(TFileDialogKind kind, const std::filesystem::path& start)
{
    const auto chosen = Prompts.ChooseFile(kind, start);
    if (!chosen)
        return std::nullopt;
    if (auto path = ToCp932Path(*chosen))
        return path;
    Prompts.Warn(UnusableFileNameText(*chosen), TBoxScope::Window);
    return std::nullopt;
}

void TDocument::Open()
{
    if (!MayDiscardChanges())
        return;
    const auto path = ChooseFile(TFileDialogKind::Open, OpenStartName());
    if (path)
        OpenChosen(*path);
}

void TDocument::OpenNamed(const std::filesystem::path& file)
{
    if (!MayDiscardChanges())
        return;
    const auto path = ToCp932Path(file);
    if (!path) {
        Prompts.Warn(UnusableFileNameText(file), TBoxScope::Window);
        return;
    }
    OpenChosen(*path);
}

void TDocument::OpenChosen(const std::string& path)
{
    // A refused file stays in the open dialog, so that the next Open shows it.
    OpenName = path;
    if (!HasDatExtension(path)) {
        Prompts.Warn(NotADatFileText(), TBoxScope::Window);
        return;
    }
    LoadFile(path);
}

bool TDocument::LoadFile(const std::string& path)
{
    // A file too large to read or an invalid table: nothing of it comes in,
    // nothing moves to it.
    const TLoadedTable loaded = LoadPrizeTable(path);
    if (loaded.Error) {
        Prompts.Warn(NotOpenedText(path, loaded), TBoxScope::Window);
        return false;
    }
    Naming = TNaming::File;
    Loaded(loaded.Table, path, loaded.FileBytes);
    WriteFileSetting(SettingsFile, path);
    WarnRowsLeftOut(path, loaded.IgnoredRows);
    WarnOfBadNumbers(path, loaded.BadNumbers);
    if (loaded.Empty)
        Prompts.Inform(EmptyFileText(path), TBoxScope::Window);
    return true;
}

bool TDocument::Reload()
{
    const std::string path = FilePath;
    return LoadFile(path);
}

void TDocument::WarnOfBadNumbers(const std::string& path, const std::vector<TBadNumber>& numbers)
{
    if (!numbers.empty())
        Prompts.Warn(BadNumbersText(path, numbers), TBoxScope::Window);
}

void TDocument::WarnRowsLeftOut(const std::string& path, const std::vector<std::string>& sections)
{
    if (!sections.empty())
        Prompts.Warn(RowsLeftOutText(path, sections), TBoxScope::Window);
}

bool TDocument::Save()
{
    const auto path = ChooseFile(TFileDialogKind::Save, SaveStartName());
    return path && StoreAt(*path);
}

bool TDocument::Overwrite()
{
    if (FilePath.empty())
        return Save();
    return StoreAt(FilePath);
}

bool TDocument::StoreAt(const std::string& path)
{
    // Pasted text may hold what a file cannot: say which field, write nothing.
    const TStorableTable storable = Shown.Storable();
    if (!storable.Table) {
        Prompts.Warn(UnstorableFieldText(storable.BadField, storable.BadCharacter), TBoxScope::Window);
        return false;
    }
    std::string refusedField;
    std::string written;
    const std::optional<TStoreFault> fault = StoreTable(path, *storable.Table, refusedField, written);
    if (!fault)
        return false;  // the user chose not to save
    // Nothing moves to a file that was not written: neither dialog, the
    // setting nor the caption.
    if (*fault != TStoreFault::None) {
        Prompts.Warn(NotSavedText(path, *fault, refusedField), TBoxScope::Window);
        return false;
    }
    FilePath = path;
    OpenName = path;
    Naming = TNaming::File;
    Baseline = Normalised(*storable.Table);
    FileBytes = std::move(written);
    WriteFileSetting(SettingsFile, path);
    Checking.SavedAs(FilePath, FileTitle());
    ShowCaption();
    return true;
}

std::optional<TStoreFault> TDocument::StoreTable(const std::string& path, const TPrizeTable& table,
                                                 std::string& refusedField, std::string& written)
{
    const TInvalidPrizeSections invalid =
        KeepInvalidPrizeSections ? TInvalidPrizeSections::Keep : TInvalidPrizeSections::Replace;
    // Another program's change to the file in use, and kept sections that
    // the saved file would read as rows: asked first, before the folder's
    // lock; the save goes on only over the file as it was when asked, else
    // it looks and asks again.
    for (;;) {
        const TPrizeTableSavePlan plan = PlanPrizeTableSave(path, table, invalid);
        if (path == FilePath && FileChangedSince(plan, FileBytes)) {
            switch (Prompts.Ask({FileChangedQuestion(path), TQuestionKind::OverwriteReloadCancel, TAnswer::Cancel})) {
            case TAnswer::Yes: break;
            case TAnswer::No: Reload(); return std::nullopt;
            case TAnswer::Cancel: return std::nullopt;
            }
        }
        if (!plan.RowsReadOtherwise.empty()
            && Prompts.Ask({RowsReadAfterSaveQuestion(path, plan.RowsReadOtherwise), TQuestionKind::YesNo,
                            TAnswer::Yes})
                   != TAnswer::Yes)
            return std::nullopt;
        const TStoreFault fault = StorePrizeTableOver(path, table, plan.FileBytes, &refusedField, invalid, &written);
        if (fault != TStoreFault::FileChanged)
            return fault;
    }
}

void TDocument::New(const TPrizeTable& table)
{
    if (!MayDiscardChanges())
        return;
    // No file yet: the first Save asks for a name, and nothing is written before.
    Naming = TNaming::Untitled;
    Loaded(table, {}, std::nullopt);
}

void TDocument::NewFromAnnouncement(const std::string& utf8Text)
{
    TAnnouncement announcement = ParseAnnouncement(utf8Text, Clock().Year);
    // Digits that neither the text nor the numbers tell are the user's to give, never guessed.
    for (const std::size_t prize : PrizesToAsk(announcement)) {
        if (announcement.Prizes[prize].Pieces.empty())
            continue;  // nothing to make numbers of: named as left out
        if (const auto digits = Prompts.AskNumber(PrizeDigitsQuestion(announcement.Prizes[prize]), 1, MaxPrizeDigits))
            announcement.Prizes[prize].Digits = *digits;
    }
    const TAnnouncedTable made = TableOfAnnouncement(announcement);
    if (made.Table.Rows.empty()) {
        Prompts.Warn(NoAnnouncedNumbersText(), TBoxScope::Window);
        return;
    }
    if (Prompts.Ask({AnnouncedSetQuestion(made), TQuestionKind::YesNo, TAnswer::Yes}) == TAnswer::Yes)
        New(made.Table);
}

void TDocument::AddToCalendar()
{
    const TPrizeTable table = Shown.Table();
    if (!table.Exchange) {
        Prompts.Warn(NoExchangePeriodText(), TBoxScope::Window);
        return;
    }
    const auto path = ChooseFile(TFileDialogKind::Calendar,
                                 HostOrEmpty(Folder.Path + CalendarFileName(table.Exchange->Last.Year)));
    if (!path)
        return;
    const std::string name = FilePath.empty() ? std::string() : Cp932ToUtf8Lossy(FileTitle());
    const std::filesystem::path host = HostOrEmpty(*path);
    if (const TStoreFault fault = WriteTextFile(host, DeadlineCalendar(*table.Exchange, name, UtcNow()));
        fault != TStoreFault::None) {
        Prompts.Warn(CalendarNotSavedText(*path, fault), TBoxScope::Window);
        return;
    }
    // The desktop's calendar takes the file it is given.
    if (!Prompts.OpenDocument(host))
        Prompts.Inform(CalendarNotOpenedText(*path), TBoxScope::Window);
}

void TDocument::TakeEditedTable(const TPrizeTable& shape, const TRowOrigins& origins)
{
    KeepInvalidPrizeSections = false;
    Shown.Reshape(shape, origins);
    ShowTableWide(shape);
    ShowCaption();
}

void TDocument::FieldEdited(std::size_t row, std::size_t number, const TFieldText& text)
{
    Shown.Edited(row, number, text);
    if (const bool changed = Changed(); changed != ShownChanged) {
        ShownChanged = changed;
        View.SetCaption(CaptionFor(changed));
    }
}

bool TDocument::Changed() const
{
    return Normalised(Shown.Table()) != Baseline;
}

bool TDocument::MayClose()
{
    return MayDiscardChanges();
}

bool TDocument::MayDiscardChanges()
{
    if (!Changed())
        return true;
    switch (Prompts.Ask({SaveChangesQuestion(FileTitle()), TQuestionKind::SaveDiscardCancel, TAnswer::Yes})) {
    case TAnswer::Yes: return Overwrite();
    case TAnswer::No: return true;
    case TAnswer::Cancel: break;
    }
    return false;
}

std::string TDocument::FileTitle() const
{
    return FilePath.empty() ? Utf8ToCp932Lossy("無題") : std::string(FileNamePart(FilePath));
}

std::string TDocument::Caption() const
{
    return CaptionFor(Changed());
}

std::string TDocument::CaptionFor(bool changed) const
{
    const std::string mark = changed ? "*" : "";
    switch (Naming) {
    case TNaming::None: return {};
    case TNaming::Product: return mark + ProductName();
    case TNaming::Untitled:
    case TNaming::File: break;
    }
    return mark + FileTitle() + " - " + ProductName();
}

void TDocument::ShowCaption()
{
    ShownChanged = Changed();
    View.SetCaption(CaptionFor(ShownChanged));
    // The season follows the set whose name the caption shows.
    Checking.UseSet(FilePath, FileTitle());
}

std::filesystem::path TDocument::OpenStartName() const
{
    if (!OpenName.empty())
        return HostOrEmpty(OpenName);
    return HostOrEmpty(Folder.Path);
}

std::filesystem::path TDocument::SaveStartName() const
{
    if (!FilePath.empty())
        return HostOrEmpty(FilePath);
    // A set that knows its draw (one made from the announcement) is named by its year.
    const TPrizeTable shown = Shown.Table();
    const std::string name = shown.DrawDate || shown.Exchange
                                 ? AnnouncedSetName(shown.DrawDate ? shown.DrawDate->Year : shown.Exchange->First.Year)
                                 : SuggestedFileName(Clock());
    // The user's data folder is hidden, no place to look for a set again:
    // the documents folder then. A program folder (a portable copy) keeps
    // its sets beside it.
    if (Folder.Kind == TDataFolderKind::User && DocumentsFolderThere(Folders.Documents))
        if (const std::optional<std::filesystem::path> file = ToHostPath(name))
            return Folders.Documents / *file;
    return HostOrEmpty(Folder.Path + name);
}
