#include "console/record_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/message_boxes.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/dos_error.h"
#include "platform/whole_number.h"

namespace console {

namespace {

constexpr int FirstListRow = 4;  // screen row of list row 1
constexpr int ErrorRow = 10;
// A click anywhere on a row, inside the frame, moves the bar to it.
constexpr MenuMouse RowsUnderTheMouse{false, 4, 74, {}};

std::int32_t Highlighted() { return ListTop + ListRow; }

bool PlainKey(std::uint8_t letter) { return !ExtendedKey && LastKey == letter; }

bool ExtendedScan(std::uint8_t scanCode) { return ExtendedKey && LastKey == scanCode; }

// "Changes NOT saved." only when that is so: a failed write or removal
// normally leaves the file as it was, but not always.
void ReportFileError(const RecordList& list, std::string_view doing, int error,
                     std::string_view outcome = "Changes NOT saved.") {
    ErrorBox(ErrorRow, "Error #" + NumberText(error) + " " + std::string(doing) + " " + std::string(list.FileName),
             std::string(outcome));
}

void ReportWriteError(const RecordList& list, int error) {
    ReportFileError(list, "writing", error,
                    list.WriteDamaged() ? "The record may be damaged!" : "Changes NOT saved.");
}

// A row runs from column 5 up to the frame's last inner column, 77.
constexpr std::size_t WidestRow = 73;

// Wide numbers push a row to the right. One that would reach the frame gives
// up blanks first, one at a time from its widest run of blanks after its
// first character (the last such run of that width, nearest the numbers),
// so the numbers stay whole; only a row with no run of two blanks left is
// cut. Nothing is drawn on the frame, so no scroll leaves a digit there.
std::string FitInsideFrame(std::string row) {
    while (row.size() > WidestRow) {
        std::size_t widestEnd = 0;
        std::size_t widest = 2;
        std::size_t run = 0;
        for (std::size_t i = row.find_first_not_of(' '); i < row.size(); ++i) {
            run = row[i] == ' ' ? run + 1 : 0;
            const bool runEnds = i + 1 == row.size() || row[i + 1] != ' ';
            if (run >= widest && runEnds) {
                widest = run;
                widestEnd = i + 1;
            }
        }
        if (widestEnd == 0) return row.substr(0, WidestRow);
        row.erase(widestEnd - 1, 1);
    }
    return row;
}

// The number of records when rows were last drawn: what the SYSOP sees,
// which the game may have outgrown since by appending players.
std::int32_t ShownRecords = 0;

void DrawRowAt(const RecordList& list, int listRow, std::int32_t count) {
    ShownRecords = count;
    GotoXY(5, FirstListRow + listRow - 1);
    Write(FitInsideFrame(list.RowText(ListTop + listRow, count)));
}

void DrawScreen(const RecordList& list) {
    PushRegion(3, 2, 79, 23);
    DrawFrame(3, 2, 78, 22, NormalColors.Fore, NormalColors.Back);
    DrawFrameTitle(5, 2, list.Title);
    DrawFrameTitle(60, 2, "       /       ");
    const std::uint8_t legend = Attribute(LegendColors);
    FastWrite(3, 19, legend, std::string(LegendArrows) + std::string(list.LegendLine1));
    FastWrite(3, 20, legend, list.LegendLine2);
    FastWrite(3, 2, legend, list.Header);
    SetColors(NormalColors);
}

void ShowPosition(const RecordList& list) {
    FastWrite(60, 1, Attribute(TitleColors),
              RightAligned(Highlighted(), 5) + " / " + RightAligned(ListedRecords(list), 5));
}

// Room for one more record; when there is none, the user is told so.
// Checked once before each command's writes, not per record: the writes go
// to the file opened at start-up, which must still be the one of its name.
bool FileInPlace(const RecordList& list) {
    if (!list.FileReplaced()) return true;
    ReplacedFileBox(list.FileName);
    return false;
}

bool RoomForOneMore(const RecordList& list) {
    if (ListedRecords(list) < list.MostRecords) return true;
    ErrorBox(ErrorRow, list.FullLine1, list.FullLine2);
    return false;
}

// A file without even its placeholder gets one first, so that no record is
// ever stored in position 0.
int EnsurePlaceholder(const RecordList& list) {
    if (list.RecordCount() > 0) return platform::DosOk;
    list.Blank(0);
    return list.Write(0);
}

void LineDown(const RecordList& list) {
    ListRow = ListPageRows;
    ScrollUp(4, 3, 76, 18, Attribute(NormalColors));
    ++ListTop;
    SetColors(NormalColors);
    DrawRowAt(list, ListPageRows, ListedRecords(list));
}

void LineUp(const RecordList& list) {
    ListRow = 1;
    ScrollDown(4, 3, 76, 18, Attribute(NormalColors));
    --ListTop;
    SetColors(NormalColors);
    DrawRowAt(list, 1, ListedRecords(list));
}

void PageDown(const RecordList& list) {
    ListTop += ListPageRows;
    while (ListTop + ListPageRows > ListedRecords(list) && ListTop > 0) --ListTop;
    DrawRecordRows(list);
}

void PageUp(const RecordList& list) {
    ListTop = std::max(0, ListTop - ListPageRows);
    DrawRecordRows(list);
}

// The new record always goes to the end, wherever the bar stands; it is
// appended even when the form was left without saving.
void Insert(const RecordList& list) {
    if (!RoomForOneMore(list) || !FileInPlace(list)) return;
    if (const int error = EnsurePlaceholder(list)) {
        ReportWriteError(list, error);
        DrawRecordRows(list);
        return;
    }
    // The game appends players while the form is open, so the end of the
    // file is found only once the form is done.
    list.Blank(list.RecordCount());
    list.Edit();
    if (!FileInPlace(list)) {
        DrawRecordRows(list);
        return;
    }
    const std::int32_t position = list.RecordCount();
    list.Renumber(position);
    if (const int error = list.Write(position)) {
        ReportWriteError(list, error);
        DrawRecordRows(list);
        return;
    }
    ListRow = ListPageRows;
    ListTop = std::max(0, (position + 1) - (ListPageRows + 1));
    if (ListRow > ListedRecords(list)) ListRow = static_cast<std::uint8_t>(ListedRecords(list));
    DrawRecordRows(list);
}

int CloseGap(const RecordList& list, std::int32_t position, std::int32_t count) {
    const RecordRemoval removal = list.Remove(position, count);
    if (removal.error != platform::DosOk) {
        ReportFileError(list, removal.failedReading ? "reading" : "writing", removal.error,
                        removal.fileAsBefore   ? "Changes NOT saved."
                        : removal.mayBeDamaged ? "The file may be damaged! The next start finishes the delete."
                                               : "A record may be stored twice!");
    }
    return removal.error;
}

void Delete(const RecordList& list) {
    const std::int32_t position = Highlighted();
    // The last remaining record stays, and a blank row has nothing to delete.
    const std::int32_t listed = ListedRecords(list);
    if (listed < 2 || position > listed) return;
    if (ConfirmBox(list.DeleteQuestion) != "Y" || !FileInPlace(list)) return;
    // Counted again once the SYSOP has answered: the game appends players
    // while the question waits, and a cut at the old end would take them off.
    const std::int32_t count = ListedRecords(list);
    if (CloseGap(list, position, count) == platform::DosOk && ListTop > 0 && ListRow < ListPageRows) {
        // One earlier record at the top keeps the bar on the same position;
        // on the last row the page stays as it is, so the bar stays visible.
        --ListTop;
        ++ListRow;
    }
    DrawRecordRows(list);
}

std::optional<std::int32_t> AskPosition(const RecordList& list) {
    std::string text;
    SetColors(NormalColors);
    GotoXY(17, 12);
    EditText(text, 5);
    // Left empty, the box stands for the highlighted record; on a blank row
    // below the last record that is the last one, so the box can be left.
    const std::int32_t highlighted = std::min(Highlighted(), ListedRecords(list));
    const std::optional<std::int32_t> number = text.empty() ? highlighted : platform::ParseWholeNumber(text, false);
    if (!number || *number < 0 || *number > ListedRecords(list)) return std::nullopt;
    return number;
}

void GoTo(const RecordList& list) {
    PushRegion(10, 10, 31, 14);
    DrawFrame(10, 10, 30, 13, NormalColors.Fore, NormalColors.Back);
    FastWrite(10, 10, Attribute(LegendColors), list.GotoLabel);
    ShowPrompt(list.GotoHint, BarColors.Fore, BarColors.Back);
    std::optional<std::int32_t> position;
    do {
        position = AskPosition(list);
    } while (!position);
    ListTop = *position - ListPageRows;
    ListRow = ListPageRows;
    if (ListTop < 0) {
        ListTop = 0;
        ListRow = static_cast<std::uint8_t>(*position);
    }
    PopRegion(10, 10, 31, 14);
    DrawRecordRows(list);
}

// Enter on a row: the record there, the first blank row as a new record, or
// nothing further down. The record goes back even when the form was left
// without saving.
void Edit(const RecordList& list) {
    const std::int32_t count = ListedRecords(list);
    std::int32_t position = Highlighted();
    // The first blank row as shown asks for a new record, even where the
    // game has since appended one of its own: that one is not the SYSOP's
    // to fill in, and the new one goes after it.
    if (position == ShownRecords + 1) position = count + 1;
    if (position > count + 1) return;
    if (position == count + 1) {
        if (!RoomForOneMore(list) || !FileInPlace(list)) return;
        int error = EnsurePlaceholder(list);
        if (error == platform::DosOk) {
            list.Blank(position);
            error = list.Write(position);
        }
        if (error != platform::DosOk) {
            ReportWriteError(list, error);
            return;
        }
    }
    // A record that could not be read must not be replaced by whatever the
    // buffer held before.
    if (const int error = list.Read(position)) {
        ReportFileError(list, "reading", error);
        return;
    }
    // The game may have changed the record while the form was open: only the
    // fields the SYSOP changed go over it, and nothing at all when the form
    // was left without saving.
    if (!list.Edit() || !FileInPlace(list)) return;
    if (const int error = list.MergeWithFile(position)) {
        ReportFileError(list, "reading", error);
        return;
    }
    if (const int error = list.Write(position)) ReportWriteError(list, error);
}

// The stamp of the file when its rows were last read, and the list that
// asks, for the key reader's idle check.
platform::FileStamp ShownStamp;
const RecordList* WatchedList = nullptr;

bool WatchedFileChanged() { return WatchedList->Stamp() != ShownStamp; }

void NoteShownStamp(const RecordList& list) {
    if (list.Stamp != nullptr) ShownStamp = list.Stamp();
}

// While the bar waits for a key, and only then: a form or box open over the
// list is left alone.
class FollowingTheFile {
public:
    explicit FollowingTheFile(const RecordList& list) {
        if (list.Stamp == nullptr) return;
        WatchedList = &list;
        IdleCheck = WatchedFileChanged;
    }
    ~FollowingTheFile() {
        IdleCheck = nullptr;
        WatchedList = nullptr;
    }
    FollowingTheFile(const FollowingTheFile&) = delete;
    FollowingTheFile& operator=(const FollowingTheFile&) = delete;
};

// The rows and count as the file has them now. The bar stays on its
// record, on the last one when its own has gone; on a blank row it stays
// where it is. A page left beyond a list grown shorter comes back to its end.
void FollowTheFile(const RecordList& list) {
    const std::int32_t count = ListedRecords(list);
    std::int32_t position = Highlighted();
    if (position <= ShownRecords && position > count) {
        position = std::max(count, 1);
    }
    ListTop = std::min(ListTop, std::max(0, count - ListPageRows));
    if (position > ListTop + ListPageRows) ListTop = position - ListPageRows;
    if (position <= ListTop) ListTop = position - 1;
    ListRow = static_cast<std::uint8_t>(position - ListTop);
    DrawRecordRows(list);
}

void RunCommandSteps(const RecordList& list) {
    const std::int32_t count = ListedRecords(list);
    if (ListRow == 1 && ExtendedScan(ScanDown) && ListTop + ListPageRows < count) {
        LineDown(list);
    }
    if (ListRow == 1 && ExtendedScan(ScanDown) && ListTop + ListPageRows >= count) {
        ListRow = ListPageRows;  // at the end the bar stays on the last row
    }
    if (ListRow == ListPageRows && ExtendedScan(ScanUp) && ListTop > 0) {
        LineUp(list);
    }
    if (ListRow == ListPageRows && ExtendedScan(ScanUp) && ListTop == 0) {
        ListRow = 1;
    }
    if (ExtendedScan(ScanIns)) {
        LastKey = 'I';
        ExtendedKey = false;
    }
    if (ExtendedScan(ScanPgDn)) PageDown(list);
    if (ExtendedScan(ScanPgUp)) PageUp(list);
    if (PlainKey('I')) Insert(list);
    if (ExtendedScan(ScanDel)) {
        LastKey = 'D';
        ExtendedKey = false;
    }
    if (PlainKey('D')) Delete(list);
    if (PlainKey('G')) GoTo(list);
    if (list.ExtraCommands != nullptr) list.ExtraCommands();
}

}  // namespace

std::int32_t ListedRecords(const RecordList& list) { return std::max(0, list.RecordCount() - 1); }

void DrawRecordRows(const RecordList& list) {
    // Taken before the rows are read: a write the game makes meanwhile is
    // found at the next tick.
    NoteShownStamp(list);
    SetColors(NormalColors);
    const std::int32_t count = ListedRecords(list);
    for (int row = 1; row <= ListPageRows; ++row) DrawRowAt(list, row, count);
}

void RunRecordList(const RecordList& list) {
    ListTop = 0;
    ListRow = 1;
    DrawScreen(list);
    do {
        // Rows read from a file that is no longer under its name would show
        // what nobody reads any more.
        if (list.FileReplaced()) {
            ReplacedFileBox(list.FileName, "The list is closed.");
            break;
        }
        DrawRecordRows(list);
        ShowPrompt(" ", BarColors.Fore, BarColors.Back);
        do {
            ShowPosition(list);
            {
                const FollowingTheFile following(list);
                LightBarMenu(ListRow, LastKey, 5, FirstListRow, 5, ListPageRows, RowsUnderTheMouse);
            }
            if (ExtendedKey && LastKey == KeyWatchedChange) {
                FollowTheFile(list);
                continue;
            }
            if (!ExtendedKey) LastKey = UpCase(LastKey);
            RunCommandSteps(list);
        } while (LastKey != KeyEnter && LastKey != KeyEsc && !AbortFlag);
        if (LastKey == KeyEnter) Edit(list);
    } while (LastKey != KeyEsc && !AbortFlag);
    PopRegion(3, 2, 79, 23);
}

}  // namespace console
