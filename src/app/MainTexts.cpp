/*
 * Builds the wording of the main window's messages, questions, button captions, file filters and
 * field names. Most results are UTF-8, while file paths, section names and fault texts arrive as
 * CP932, so these pass through FromCp932 before they are joined to the literals; host paths go
 * through HostDisplayName instead. The functions show nothing and change nothing: the caller picks
 * the text that fits the outcome and displays it.
 */
#include "app/MainTexts.h"

#include "core/Cp932Path.h"
#include "app/CitedText.h"
#include "app/Product.h"
#include "store/HostPath.h"
#include "store/TextCodec.h"

namespace {

std::string FromCp932(std::string_view cp932)
{
    // Lossy on purpose: a name with bytes that are no valid CP932 must still give a message.
    return Cp932ToUtf8Lossy(cp932);
}

std::string Quoted(std::string_view before, const std::string& name, std::string_view after)
{
    // The name goes in as it stands, so it has to be UTF-8 by now.
    return std::string(before) + name + std::string(after);
}

} // namespace

std::string HostDisplayName(const std::filesystem::path& host)
{
    std::filesystem::path shown = host;
    // Gives backslashes on Windows and changes nothing on POSIX. It works on a copy, as the
    // caller's path must stay as it is.
    shown.make_preferred();
    const std::u8string utf8 = shown.u8string();
    // u8string holds char8_t, which does not convert to std::string, so the bytes are copied one
    // by one.
    return std::string(utf8.begin(), utf8.end());
}

std::string NoDataFolderText(const TDataFolder& folder, const std::filesystem::path& program,
                             const std::filesystem::path& userData)
{
    // One sentence for each folder, telling why it was passed over.
    const auto line = [](const std::filesystem::path& path, std::string_view name, TFolderUse use) {
        const std::string shown = HostDisplayName(path);
        switch (use) {
        case TFolderUse::NoFolder:
            return std::string(name) + "が見つかりません。";
        case TFolderUse::NoCp932Form:
            return Quoted(std::string(name) + "「", shown, "」の名前は CP932 で表せません。");
        case TFolderUse::Installed:
            return Quoted(std::string(name) + "「", shown, "」はインストール先なので、ファイルを置きません。");
        case TFolderUse::NotWritable:
        // Usable shares the closing sentence with NotWritable, so that each value of the enum ends
        // in a return.
        case TFolderUse::Usable:
            break;
        }
        return Quoted(std::string(name) + "「", shown, "」に書き込めません。");
    };
    // UserUse may be unset; the user's folder is then reported as not found.
    return "設定ファイルと当せん番号構成ファイルを置けるフォルダがありません。\r\n"
           + line(program, "プログラムのフォルダ", folder.ProgramUse) + "\r\n"
           + line(userData, "ユーザーのデータ フォルダ", folder.UserUse.value_or(TFolderUse::NoFolder))
           + "\r\n\r\n2004 年の当せん番号で起動します。設定は保存されません。";
}

std::string Created2004Text(const TDataFolder& folder)
{
    std::string text = "2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
                       "（この構成ファイルはオリジナルのものも作れます）";
    // Beside the program, where the user looks for it, it needs no words.
    if (folder.Kind != TDataFolderKind::Program)
        text += "\r\n作成した場所: ユーザーのデータ フォルダ「" + FromCp932(folder.Path) + "」";
    return text;
}

std::string Created2004FailedText(const TDataFolder& folder, const std::filesystem::path& userData,
                                  TStoreFault fault)
{
    // The folder cannot be written after all: say so instead of claiming the file was made.
    const std::string where = folder.Kind == TDataFolderKind::Program
                                  ? std::string("プログラムのフォルダ")
                                  : Quoted("ユーザーのデータ フォルダ「", HostDisplayName(userData), "」");
    // The fault's own text follows on a new line, so the user learns the reason as well as the
    // place.
    return "2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を" + where + "に作成できませんでした。\r\n"
           + FromCp932(StoreFaultText(fault));
}

std::string FileNotReadText(const std::string& cp932Path, const std::string& cp932Cause, std::string_view outcome)
{
    // An empty outcome adds no blank line either, so the message ends with the cause.
    return Quoted("ファイル '", FromCp932(cp932Path), "' は読み込めません。\r\n") + FromCp932(cp932Cause)
           + (outcome.empty() ? std::string() : "\r\n\r\n" + std::string(outcome));
}

std::string SettingFileNotReadText(const std::string& cp932Path, TStoreFault fault)
{
    return FileNotReadText(cp932Path, StoreFaultText(fault), "2004 年の当せん番号で起動します。");
}

std::string SettingsUnusableText(const std::string& cp932Path, TStoreFault fault)
{
    return Quoted("設定ファイル '", FromCp932(cp932Path), "' を使えません。\r\n") + FromCp932(StoreFaultText(fault))
           + "\r\n\r\n設定は読み込まず、変えても保存されません。";
}

std::string TableNotLoadedText(const std::string& cp932Path, const TLoadedTable& loaded)
{
    const std::string path = FromCp932(cp932Path);
    const std::string cause = FromCp932(loaded.Error.value_or(std::string()));
    // Only InvalidTable means that the numbers were still read, with the 2004 prizes in place of
    // the file's own. With any other fault nothing was loaded, and the text must say that the
    // fields are empty.
    if (loaded.Fault != TStoreFault::InvalidTable)
        return FileNotReadText(cp932Path, loaded.Error.value_or(std::string()),
                               "ファイルは読み込んでいません。当せん番号の欄は空です。");
    return Quoted("ファイル '", path, "' の等級を読み込めません。\r\n") + cause
           + "\r\n\r\n2004 年の等級で、９つの当せん番号を読み込みました。\r\n"
             "保存しても、このファイルの等級のセクション (Prize1 など) は書き換えずに残すので、"
             "手で直すことができます。";
}

namespace {

// "[Prize3] [Prize5]", as the file names them.
std::string SectionList(const std::vector<std::string>& sections)
{
    std::string names;
    for (const std::string& section : sections)
        names += (names.empty() ? "[" : " [") + FromCp932(section) + "]";
    return names;
}

} // namespace

std::string RowsLeftOutText(const std::string& cp932Path, const std::vector<std::string>& sections)
{
    return "ファイル '" + FromCp932(cp932Path) + "' の等級のセクション " + SectionList(sections)
           + " は、その前の番号の等級がないため読み込んでいません。\r\n"
             "保存しても、これらのセクションは書き換えずに残します。";
}

std::string RowsReadAfterSaveQuestion(const std::string& cp932Path, const std::vector<std::string>& sections)
{
    // Unlike RowsLeftOutText, where the sections stay unread after a save, this asks beforehand
    // because the save itself makes them count as prizes.
    return "ファイル '" + FromCp932(cp932Path) + "' にある等級のセクション " + SectionList(sections)
           + " は、今は読み込まれていませんが、この構成を保存すると、等級として読み込まれるようになります。\r\n"
             "保存しますか？";
}

std::string UnusableFileNameText(const std::filesystem::path& chosen)
{
    const std::optional<std::string> character = FirstCharacterWithoutCp932Form(chosen);
    // Without a character to name, the sentence closes up and speaks of unusable characters in
    // general.
    const std::string which = character ? "「" + *character + "」(" + CodePointName(*character) + ") " : std::string();
    return Quoted("ファイル名 '", HostDisplayName(chosen), "' には、このプログラムで扱えない文字" + which + "が含まれています。\r\n"
                                                          "別の名前のファイルを選んでください。");
}

std::string NotADatFileText()
{
    return "指定したファイルは開けません。";
}

std::string NotOpenedText(const std::string& cp932Path, const TLoadedTable& loaded)
{
    const std::string cause = loaded.Error.value_or(std::string());
    // A FIFO, a folder, no permission: the file is not read at all.
    if (loaded.Fault != TStoreFault::InvalidTable && loaded.Fault != TStoreFault::FileTooLarge
        && loaded.Fault != TStoreFault::NotAPrizeTable)
        return FileNotReadText(cp932Path, cause, {});
    // For these three faults the file could be reached and its content or size is the obstacle,
    // hence 開けません instead of 読み込めません.
    return Quoted("ファイル '", FromCp932(cp932Path), "' は開けません。\r\n") + FromCp932(cause);
}

std::string BadNumbersText(const std::string& cp932Path, const std::vector<TBadNumber>& numbers)
{
    std::string text = "ファイル '" + FromCp932(cp932Path)
                       + "' の次の当せん番号は、数字だけでないか欄の桁数より長いため、"
                         "このままでは正しく確認できません。番号を確かめてください。";
    // Each number gets its own line: key, equals sign, value as cited, then the digits its field
    // holds. CitedText is given the CP932 value, so the conversion to UTF-8 comes after it.
    for (const TBadNumber& number : numbers)
        text += "\r\n　" + FromCp932(number.Key) + "=" + FromCp932(CitedText(number.Value)) + "（"
                + std::to_string(number.Digits) + " 桁の欄）";
    return text;
}

std::string EmptyFileText(const std::string& cp932Path)
{
    return Quoted("ファイル '", FromCp932(cp932Path), "' は空で、当せん番号が入っていません。\r\n"
                                                       "番号を入れて保存すると、このファイルに書き込みます。");
}

std::string UnstorableFieldText(const std::string& cp932FieldName, const std::string& character)
{
    // The character is UTF-8 already and goes in unconverted, unlike the field name. When it is
    // empty the text also allows for a line break, which could not be shown by itself.
    const std::string what = character.empty() ? "ファイルに保存できない文字か改行があります。"
                                               : "ファイルに保存できない文字「" + character + "」(" + CodePointName(character) + ") があります。";
    return Quoted("「", FromCp932(cp932FieldName), "」の欄に、" + what + "\r\n構成は保存しませんでした。");
}

std::string NotSavedText(const std::string& cp932Path, TStoreFault fault, const std::string& refusedField)
{
    // The field in brackets appears only when a value was refused; for other faults refusedField
    // is empty.
    return Quoted("構成をファイル '", FromCp932(cp932Path), "' に保存できませんでした。\r\n")
           + FromCp932(StoreFaultText(fault))
           + (refusedField.empty() ? std::string() : "（" + FromCp932(refusedField) + "）");
}

std::string RecordPasteOfferText(std::size_t count)
{
    return "貼り付けた文字には番号が " + std::to_string(count) +
           " 件あります。\n確認の記録を開いて「貼り付けて確認」で、まとめて確認しますか？";
}

std::string SaveChangesQuestion(const std::string& cp932Name)
{
    return FromCp932(cp932Name) + " の当せん番号は変更されています。保存しますか？";
}

const std::array<std::string_view, 3>& SaveQuestionButtons()
{
    // Static, because the function returns a reference that must outlive the call.
    static constexpr std::array<std::string_view, 3> buttons{"保存(&S)", "保存しない(&N)", "キャンセル"};
    return buttons;
}

std::string FileChangedQuestion(const std::string& cp932Path)
{
    // Names what each choice loses: overwriting drops the other program's change, reading again
    // drops the window's. The button captions in QuestionButtons use the same words.
    return Quoted("ファイル '", FromCp932(cp932Path),
                  "' は、読み込んだあとか保存したあとに、ほかのプログラムで書き換えられています。\r\n"
                  "上書き保存すると、その変更は失われます。読み込み直すと、このウィンドウの変更が失われます。");
}

const std::array<std::string_view, 3>& QuestionButtons(TQuestionKind kind)
{
    // The order follows the kind's name: overwrite, reload, cancel. A caller that goes by position
    // depends on it.
    static constexpr std::array<std::string_view, 3> changed{"上書き保存", "読み込み直す", "キャンセル"};
    return kind == TQuestionKind::OverwriteReloadCancel ? changed : SaveQuestionButtons();
}

// Ends a message with a full stop unless its last character sorts at or below "." in CP932.
// "Failed" gains one, since "d" is 0x64 and "." is 0x2E; "Failed." and "Failed!" (0x21) stay as
// they are. An empty message stays empty.
std::string ExceptionDisplayText(std::string_view message)
{
    if (message.empty())
        return {};
    // The last character: back over UTF-8's continuation bytes.
    std::size_t last = message.size() - 1;
    // Stops at the lead byte, or at index 0 if there is none, so that the conversion below gets a
    // whole character.
    while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80)
        --last;
    const std::string bytes = Utf8ToCp932Lossy(message.substr(last));
    // The cast to unsigned matters: a CP932 lead byte such as 0x82 would be negative as a signed
    // char and compare below ".".
    const auto first = static_cast<unsigned char>(bytes.empty() ? 0 : bytes.front());
    return first > '.' ? std::string(message) + '.' : std::string(message);
}

std::string ReadmeMissingText()
{
    return "説明ファイル tavinko.txt が実行ファイルのフォルダにありません。";
}

std::string UsageText()
{
    // The menu, button and key names are spelled out in this text, so a renamed command has to be
    // changed here too.
    return std::string(ProductNameUtf8)
           + "の使い方\r\n\r\nお年玉付き年賀はがき右下にある番号の\r\n"
             "下１桁～６桁を左側のテキスト ボックスに入力して、\r\n"
             "[確認] ボタンか [Enter] キーを押して下さい。\r\n"
             "また、指定した桁数で自動的に確認することもできます。\r\n\r\n"
             "当せんした場合、該当するテキスト ボックスが [水色] に、\r\n"
             "当せんの可能性がある場合は [黄色] で表示されます。\r\n\r\n"
             "今年の番号は、[ファイル] の [新しい構成] で今年の等級を選んで入力するか、\r\n"
             "発表の文をコピーして [当せん番号を貼り付けて作成] を選び、保存して下さい。\r\n"
             "組の条件のある等級があるときは、番号の下の [組] にはがきの組も入れて下さい。\r\n"
             "引換期間が分かっている構成では、ウィンドウの下に引換期限が出ます。\r\n"
             "確認した番号と結果は、[ファイル] の [確認の記録] (Ctrl+L) で見られます。";
}

const TFileFilter& DatFileFilter()
{
    // Static for the same reason as the button captions: a reference to it is returned.
    static constexpr TFileFilter filter{"当せん番号構成ファイル (*.dat)", "*.dat", "dat"};
    return filter;
}

const TFileFilter& CalendarFileFilter()
{
    static constexpr TFileFilter filter{"カレンダー (*.ics)", "*.ics", "ics"};
    return filter;
}

std::string CalendarFileName(int year)
{
    // CP932, unlike the box texts: for 2026 it is "2026年の引換期限.ics" in that encoding.
    return Utf8ToCp932Lossy(std::to_string(year) + "年の引換期限.ics");
}

std::string CalendarNotSavedText(const std::string& cp932Path, TStoreFault fault)
{
    return Quoted("カレンダーのファイル '", FromCp932(cp932Path), "' に保存できませんでした。\r\n")
           + FromCp932(StoreFaultText(fault));
}

std::string CalendarNotOpenedText(const std::string& cp932Path)
{
    // The file has been stored by this point, so the text gives its path and asks the user to
    // import it by hand.
    return Quoted("引換期限をファイル '", FromCp932(cp932Path),
                  "' に保存しました。お使いのカレンダーにこのファイルを読み込んでください。");
}

std::string NoExchangePeriodText()
{
    return "この構成には引換期間がありません。[等級の編集] で入れるか、当せん番号を貼り付けて作成してください。";
}

std::string_view EntryAccessibleName()
{
    return "番号 下１桁～６桁";
}

std::string_view KumiFieldCaption()
{
    return "組:";
}

std::string_view KumiFieldName()
{
    return "組 (英字と数字)";
}

std::string KeypadKeyName(int digit)
{
    return std::to_string(digit);
}
