#include "questions/import.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/message_boxes.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/question_import.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/text_file.h"
#include "platform/video.h"
#include "questions/question_state.h"

namespace questions {

namespace {

constexpr std::uint8_t ModeOverwrite = 1;
constexpr std::uint8_t ModeAppend = 2;
constexpr std::uint8_t ModeCancel = 3;

struct ModeEntry {
    int row;
    const char* text;
    std::uint8_t hotKey;
    const char* hint;
};

// The order must match the mode numbers, as ImportModeChoice - 1 is the index. The rows must run
// on from 12, where the light bar starts. Hot keys are in upper case because the key read is put
// through UpCase first.
constexpr ModeEntry ModeEntries[] = {
    {12, "O Overwrite Existing Questions", 'O', " Question Text File will Replace Current Question Bank"},
    {13, "A Be Appended to Existing Questions", 'A',
     " Question Text File will be Added onto the End of the Current Question Bank"},
    {14, "C Cancel Read Operation", 'C', " Abort Operation and Return to the Edit Question File Menu"},
};

// A box of choices where the mode box stands: its frame, legend and entry
// texts, the frame one row below the last entry.
template <typename Entry, std::size_t Count>
int ChoiceBoxBottom(const Entry (&entries)[Count]) {
    return entries[Count - 1].row + 1;
}

template <typename Entry, std::size_t Count>
void OpenChoiceBox(const char* legend, const Entry (&entries)[Count]) {
    using namespace console;
    const int bottom = ChoiceBoxBottom(entries);
    PushRegion(9, 9, 53, bottom + 1);
    DrawFrame(9, 9, 49, bottom, NormalColors.Fore, NormalColors.Back);
    SetColors(LegendColors);
    GotoXY(10, 10);
    Write(legend);
    SetColors(NormalColors);
    for (const Entry& entry : entries) {
        GotoXY(12, entry.row);
        Write(entry.text);
    }
}

template <typename Entry, std::size_t Count>
void CloseChoiceBox(const Entry (&entries)[Count]) {
    console::PopRegion(9, 9, 53, ChoiceBoxBottom(entries) + 1);
}

// The entry whose hot key was typed becomes the choice, as Enter on it would.
template <typename Entry, std::size_t Count>
void TakeHotKey(const Entry (&entries)[Count], std::uint8_t& choice) {
    using namespace console;
    if (ExtendedKey) return;
    for (std::uint8_t entry = 1; entry <= Count; ++entry) {
        if (LastKey == entries[entry - 1].hotKey) {
            choice = entry;
            LastKey = KeyEnter;
        }
    }
}

// Asks for the mode and leaves it in ImportModeChoice.
void ChooseImportMode() {
    using namespace console;
    OpenChoiceBox(" Incoming Questions Should:             ", ModeEntries);
    do {
        if (ImportModeChoice < 1 || ImportModeChoice > ModeCancel) ImportModeChoice = ModeOverwrite;
        ShowPrompt(ModeEntries[ImportModeChoice - 1].hint, BarColors.Fore, BarColors.Back);
        LightBarMenu(ImportModeChoice, LastKey, 11, 12, 35, 3);
        LastKey = UpCase(LastKey);
        TakeHotKey(ModeEntries, ImportModeChoice);
        if (LastKey == KeyEsc) {
            ImportModeChoice = ModeCancel;
            LastKey = KeyEnter;
        }
    } while (LastKey != KeyEnter && !AbortFlag);
    CloseChoiceBox(ModeEntries);
}

struct EncodingEntry {
    int row;
    const char* text;
    std::uint8_t hotKey;
    const char* hint;
    platform::TextEncoding encoding;
};

constexpr EncodingEntry EncodingEntries[] = {
    {12, "C Code Page 437, as DOS Writes It", 'C', " The File was Written by a DOS Program or by SparkEd",
     platform::TextEncoding::Cp437},
    {13, "U UTF-8, as Linux Writes It", 'U', " The File was Written on Linux, on a Mac or on a Web Page",
     platform::TextEncoding::Utf8},
    {14, "L Latin-1 (ISO 8859-1)", 'L', " The File was Written by an Older Unix Program",
     platform::TextEncoding::Latin1},
    {15, "W Windows-1252", 'W', " The File was Written by a Windows Program", platform::TextEncoding::Windows1252},
};
constexpr auto EncodingCount = static_cast<std::uint8_t>(std::size(EncodingEntries));

// Asks how a file with characters beyond ASCII is to be read, the bar first
// on what it looks to be in; none after Esc.
std::optional<platform::TextEncoding> ChooseEncoding(platform::TextEncoding looks) {
    using namespace console;
    OpenChoiceBox(" Read the Text File As:                 ", EncodingEntries);
    std::uint8_t choice = 1;
    for (std::uint8_t entry = 1; entry <= EncodingCount; ++entry) {
        if (EncodingEntries[entry - 1].encoding == looks) choice = entry;
    }
    do {
        ShowPrompt(EncodingEntries[choice - 1].hint, BarColors.Fore, BarColors.Back);
        LightBarMenu(choice, LastKey, 11, 12, 35, EncodingCount);
        LastKey = UpCase(LastKey);
        TakeHotKey(EncodingEntries, choice);
    } while (LastKey != KeyEnter && LastKey != KeyEsc && !AbortFlag);
    CloseChoiceBox(EncodingEntries);
    if (LastKey == KeyEsc || choice == 0) return std::nullopt;
    return EncodingEntries[choice - 1].encoding;
}

std::string RefusalLine(data::FileRefusal refusal) {
    switch (refusal) {
        case data::FileRefusal::Utf16: return "File NOT read: it is in UTF-16";
        case data::FileRefusal::NotText: return "File NOT read: it is not a text file";
        case data::FileRefusal::DataFile:
        case data::FileRefusal::None: break;
    }
    return "File NOT read";
}

void ReadTextFile(data::ImportMode mode) {
    using namespace console;
    platform::TextReader file;
    const data::QuestionFileOpening opening = data::OpenQuestionFile(file, platform::TypedFileName(TextFileName));
    if (opening.error != platform::DosOk) {
        SetColors(NormalColors);
        platform::ClearScreen();
        const std::string firstLine = opening.refusal == data::FileRefusal::NotText
                                          ? TextFileName + " is not a text file."
                                          : "Errorcode #" + NumberText(opening.error) + " occurred in opening file.";
        ErrorBox(10, firstLine, RefusalLine(opening.refusal));
        return;
    }
    // Plain ASCII reads the same in every encoding: only other text needs the choice.
    platform::TextEncoding encoding = file.Survey().encoding;
    if (file.Survey().beyondAscii) {
        const std::optional<platform::TextEncoding> chosen = ChooseEncoding(encoding);
        if (!chosen) {
            file.Close();
            return;
        }
        encoding = *chosen;
    }
    ShowPrompt(" Reading " + TextFileName + ".  Please Wait...", BarColors.Fore, BarColors.Back);
    const data::ImportResult result = data::ImportQuestionFile(file, mode, encoding);
    file.Close();
    if (result.noQuestion) {
        ErrorBox(10, "No question found in " + TextFileName + ".", "Bank NOT changed.");
        return;
    }
    if (result.bankBusy) {
        ErrorBox(7, "QUESTION.DAT is being exported or checked by a command; try again later.", "Bank NOT changed.");
        return;
    }
    if (const int error = result.backupError != platform::DosOk ? result.backupError : result.journalError) {
        ErrorBox(7, "Error #" + NumberText(error) + " occured during while reading in questions",
                 "Bank NOT changed.");
        return;
    }
    if (result.error != platform::DosOk) {
        // Overwrite touches the bank only once its backup is made.
        const bool bankUntouched = mode == data::ImportMode::Overwrite && result.backupName.empty();
        ErrorBox(7, "Error #" + NumberText(result.error) + " occured during while reading in questions",
                 bankUntouched ? "Bank NOT changed." : "Operation failed.");
    }
    if (const std::vector<std::string> report = data::ImportReport(result); !report.empty()) {
        MessageBox(7, report);
    }
}

}  // namespace

void ImportQuestions() {
    using namespace console;
    ChooseImportMode();
    // Nothing is left to undo here, as ChooseImportMode has already popped its own region.
    if (ImportModeChoice == ModeCancel) return;
    const data::ImportMode mode = ImportModeChoice == ModeOverwrite ? data::ImportMode::Overwrite
                                                                    : data::ImportMode::Append;

    PushRegion(1, 3, 80, 6);
    DrawFrame(1, 3, 79, 5, NormalColors.Fore, NormalColors.Back);
    DrawFrameTitle(3, 3, " Read Question File ");
    SetColors(NormalColors);
    GotoXY(3, 4);
    Write("Enter name of text file: ");
    EditText(TextFileName, 51);
    if (!TextFileName.empty()) {
        // Tested after the name is typed, right before reading, so that a replacement of the
        // bank's file during the typing is noticed too.
        if (data::QuestionBank.IsReplaced()) {
            ReplacedFileBox("QUESTION.DAT");
        } else {
            ReadTextFile(mode);
        }
    }
    PopRegion(1, 3, 80, 6);
}

}  // namespace questions
