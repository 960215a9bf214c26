#include "questions/question_list.h"

#include <cstdint>
#include <string>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/message_boxes.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/question_search.h"
#include "data/record_removal.h"
#include "questions/question_form.h"
#include "questions/question_state.h"
#include "questions/shuffle.h"

namespace questions {

namespace {

using console::ListPageRows;
using console::ListRow;
using console::ListTop;

constexpr int FindRow = 8;  // Find shows its question on this list row

std::int32_t QuestionRecords() { return data::QuestionBank.RecordCount(); }

console::RecordRemoval RemoveQuestions(std::int32_t position, std::int32_t count) {
    const data::RemovalOutcome outcome = data::RemoveRecord(data::QuestionBank, position, count);
    return {outcome.error, outcome.failedReading, outcome.fileAsBefore, outcome.mayBeDamaged};
}

bool WriteDamaged() { return data::QuestionBank.LastWriteDamaged(); }

bool QuestionBankReplaced() { return data::QuestionBank.IsReplaced(); }

// The game counts right and wrong answers in the bank while the list is open.
platform::FileStamp QuestionBankStamp() { return data::QuestionBank.Stamp(); }

int ReadIntoBuffer(std::int32_t position) { return data::ReadQuestion(position, data::QuestionBuffer); }

int WriteFromBuffer(std::int32_t position) { return data::WriteQuestion(position, data::QuestionBuffer); }

// The field holds 16 bits and the cast drops the rest, so 65537 would be stored as 1; the list's
// limit of 32767 questions stays below that.
void RenumberBuffer(std::int32_t number) { data::QuestionBuffer.QuestionNumber = static_cast<std::uint16_t>(number); }

void BlankBuffer(std::int32_t number) {
    data::BlankQuestion(data::QuestionBuffer);
    RenumberBuffer(number);
}

// The question as the form got it, for the merge of its save.
data::QuestionRecord OpenedQuestion;

// The copy has to be taken before the form opens, because the form changes QuestionBuffer in place
// and MergeBufferWithFile needs the question as it was.
bool EditBuffer() {
    OpenedQuestion = data::QuestionBuffer;
    return EditQuestion(data::QuestionBuffer);
}

int MergeBufferWithFile(std::int32_t position) {
    return data::MergeWithQuestionInFile(position, OpenedQuestion, data::QuestionBuffer);
}

// Reads through QuestionBuffer, so drawing a row replaces the record held there. Positions past
// the end give blanks, which wipe what the row showed before. The text is cut to 50 characters and
// padded to 53, leaving at least three blanks before the counts.
std::string QuestionRow(std::int32_t position, std::int32_t count) {
    if (position > count) return std::string(73, ' ');
    data::ReadQuestion(position, data::QuestionBuffer);
    const data::QuestionRecord& question = data::QuestionBuffer;
    return console::RightAligned(position, 5) + "  " + console::PadRight(question.QuestionLine1.Value().substr(0, 50), 53) +
           console::RightAligned(question.TimesRight, 5) + "  " + console::RightAligned(question.TimesWrong, 5);
}

void AskSearchText() {
    console::PushRegion(5, 5, 55, 8);
    console::DrawFrame(5, 5, 54, 7, console::NormalColors.Fore, console::NormalColors.Back);
    console::SetColors(console::NormalColors);
    console::GotoXY(6, 6);
    console::Write(" Search String: ");
    console::EditText(SearchText, 31);
    console::PopRegion(5, 5, 55, 8);
    SearchText = console::CapitalizeWords(SearchText);
}

// Position 100 gives ListTop 92 and ListRow 8; position 5 would give ListTop -3, so it becomes
// ListTop 0 and ListRow 5. Either way the two still add up to the position.
void ShowFound(std::int32_t position) {
    ListTop = position - FindRow;
    ListRow = FindRow;
    if (ListTop < 0) {
        ListRow = static_cast<std::uint8_t>(position);
        ListTop = 0;
    }
    // A bank of a page or more keeps its last page full.
    const std::int32_t count = data::QuestionCount();
    if (count >= ListPageRows) {
        // Each turn moves the window up one and the highlight down one, so their sum stays on the
        // found question. ListTop can't fall below 0: the loop needs ListTop + ListPageRows above
        // count, and count is at least ListPageRows.
        while (ListTop + ListPageRows > count && ListRow < ListPageRows) {
            --ListTop;
            ++ListRow;
        }
    }
}

void Find() {
    if (QuestionBankReplaced()) {
        console::ReplacedFileBox("QUESTION.DAT", "Nothing searched.");
        return;
    }
    console::ShowPrompt(" Searching Database...", console::BarColors.Fore, console::BarColors.Back);
    AskSearchText();
    // An empty search text is a cancel: the list stays where it was.
    if (!SearchText.empty()) ShowFound(data::FindQuestion(ListTop + ListRow, SearchText));
    console::ShowPrompt(" ", console::BarColors.Fore, console::BarColors.Back);
    DrawQuestionRows();
}

void Shuffle() {
    ShuffleQuestions();
    ListTop = 0;
    ListRow = 1;
    DrawQuestionRows();
}

void QuestionCommands() {
    // With ExtendedKey set, LastKey is a scan code, and 82, the code of 'R', is also that of Ins:
    // without this test Ins could start a shuffle.
    if (console::ExtendedKey) return;
    if (console::LastKey == 'F') Find();
    if (console::LastKey == 'R') Shuffle();
}

const console::RecordList QuestionListing{
    .Title = " Select Question ",
    .LegendLine1 = " PgDn PgUp to Move     ENTER to Edit     INS to Insert New Question    ",
    .LegendLine2 = " R to Randomize     G = Go To #     F = Find      DEL to Delete Question  ",
    .Header = " ##### Question                                              Right  Wrong ",
    .DeleteQuestion = " You are about to PERMENANTLY erase this question.  Are you sure? ",
    .GotoLabel = " Goto Question #   ",
    .GotoHint = " Move directly to a specific question #",
    .FileName = "QUESTION.DAT",
    .MostRecords = data::MostQuestions,
    .FullLine1 = "The question bank is full (32767 questions).",
    .FullLine2 = "Question NOT added.",
    .RecordCount = QuestionRecords,
    .Remove = RemoveQuestions,
    .FileReplaced = QuestionBankReplaced,
    .Read = ReadIntoBuffer,
    .Write = WriteFromBuffer,
    .WriteDamaged = WriteDamaged,
    .Blank = BlankBuffer,
    .Renumber = RenumberBuffer,
    .Edit = EditBuffer,
    .MergeWithFile = MergeBufferWithFile,
    .RowText = QuestionRow,
    .ExtraCommands = QuestionCommands,
    .Stamp = QuestionBankStamp,
};

}  // namespace

void DrawQuestionRows() { console::DrawRecordRows(QuestionListing); }

void QuestionList() { console::RunRecordList(QuestionListing); }

}  // namespace questions
