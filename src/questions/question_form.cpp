#include "questions/question_form.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/keys.h"
#include "console/light_bar_menu.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "platform/whole_number.h"

namespace questions {

namespace {

constexpr int FirstRow = 5;
constexpr int EntryCount = 11;
constexpr int RightAnswerEntry = 7;
constexpr int TimesRightEntry = 8;
constexpr int TimesWrongEntry = 9;
constexpr int SaveEntry = 10;
constexpr int CancelEntry = 11;

// FieldWidth takes its widths from these masks, so a drawn number and its edit field cover the
// same columns.
constexpr std::string_view RightAnswerMask = "       ";
constexpr std::string_view CounterMask = "     ";

// Both columns are the label column 3 plus the length of the label: 3 + 2 = 5 and 3 + 36 = 39.
// DrawEntries writes a value straight after its label, so a changed label needs a changed column.
constexpr int TextColumn = 5;
constexpr int CounterColumn = 39;

struct Entry {
    std::string_view Label;
    std::string_view Hint;
};

constexpr std::array<Entry, EntryCount> Entries{{
    {"Q ", " Edit Question (Line 1)"},
    {"Q ", " Edit Question (Line 2)"},
    {"1 ", " Edit Answer (A)"},
    {"2 ", " Edit Answer (B)"},
    {"3 ", " Edit Answer (C)"},
    {"4 ", " Edit Answer (D)"},
    {"? ", " Which of the Above Answers are Correct? (1, 2, 3, or 4)"},
    {"Number of Times Answered Correctly: ", " Number of Times the Players Answered this Question Correctly"},
    {"Number of Times Answered Wrong    : ", " Number of Times the Players Answered this Question Incorrectly"},
    {"Save and Exit", " Save this Question and Return to the Question Selection Menu"},
    {"Exit without Save", " Do *NOT* Save the Question and Return to the Question Selection Menu"},
}};

int RowOf(int entry) { return FirstRow + entry - 1; }

// The bar is the entry's letter alone; a click anywhere on its row, inside
// the frame, chooses the entry.
constexpr console::MenuMouse EntryRows{true, 2, 78, {}};

// Entries 1..6 are the six texts, in form order.
data::PascalString<data::QuestionTextRoom>& TextOf(data::QuestionRecord& record, int entry) {
    // The result refers into the record, so a Change on it alters the record itself. Entries 3 to
    // 6 give Answers[0] to Answers[3]; callers make sure that the entry is at most 6, as 7 would
    // ask for Answers[4].
    if (entry == 1) return record.QuestionLine1;
    if (entry == 2) return record.QuestionLine2;
    return record.Answers[static_cast<std::size_t>(entry - 3)];
}

std::string ValueOf(data::QuestionRecord& record, int entry) {
    if (entry <= 6) return TextOf(record, entry).Value();
    if (entry == RightAnswerEntry) return console::NumberText(record.CorrectAnswer);
    if (entry == TimesRightEntry) return console::NumberText(record.TimesRight);
    if (entry == TimesWrongEntry) return console::NumberText(record.TimesWrong);
    return {};
}

// The columns a value's field takes; a value is drawn over its whole field,
// so no character of a longer value shown before stays beside it.
std::size_t FieldWidth(int entry) {
    if (entry <= 6) return data::QuestionTextRoom;
    if (entry == RightAnswerEntry) return RightAnswerMask.size();
    if (entry == TimesRightEntry || entry == TimesWrongEntry) return CounterMask.size();
    return 0;
}

void DrawEntries(data::QuestionRecord& record) {
    for (int entry = 1; entry <= EntryCount; ++entry) {
        console::GotoXY(3, RowOf(entry));
        console::SetColors(console::NormalColors);
        console::Write(Entries[static_cast<std::size_t>(entry - 1)].Label);
        console::SetColors(console::TitleColors);
        console::Write(console::PadRight(ValueOf(record, entry), FieldWidth(entry)));
    }
}

// Hot keys open their field at once; an extended key never is one, since the
// scan codes of PgDn and F5 are the codes of "Q" and "?".
int HotKeyEntry(std::uint8_t key) {
    if (console::ExtendedKey) return 0;
    switch (key) {
    // EditQuestion has put the key through UpCase, so "q" works as well. The second question line
    // has no key of its own; the bar reaches it once the first is done. Entries count from 1,
    // which leaves 0 free for "no hot key".
    case 'Q': return 1;
    case '1': return 3;
    case '2': return 4;
    case '3': return 5;
    case '4': return 6;
    case '?': return RightAnswerEntry;
    default: return 0;
    }
}

// Whole decimal number of the field's text, blanks before it and a sign allowed.
std::optional<std::int32_t> FieldNumber(const std::string& text) { return platform::ParseWholeNumber(text, false); }

void EditTextEntry(data::QuestionRecord& record, int entry) {
    std::string text = TextOf(record, entry).Value();
    console::GotoXY(TextColumn, RowOf(entry));
    console::EditText(text, static_cast<int>(data::QuestionTextRoom));
    TextOf(record, entry).Change(text);
}

// Reopens until the text is 1..4, showing the number typed (0 for no number).
void EditRightAnswer(data::QuestionRecord& record) {
    std::string text = console::NumberText(record.CorrectAnswer);
    for (;;) {
        console::GotoXY(TextColumn, RowOf(RightAnswerEntry));
        console::EditFieldUntilDone(text, 'N', RightAnswerMask);
        // No number counts as 0, which is outside 1..4, so one test refuses both cases: a typed 7
        // reopens the field on 7. Until the test passes the record keeps its old answer.
        const std::int32_t value = FieldNumber(text).value_or(0);
        if (value >= 1 && value <= 4) {
            record.CorrectAnswer = static_cast<std::uint8_t>(value);
            return;
        }
        text = console::NumberText(value);
    }
}

// The game keeps each counter in 16 bits: a number past them (40000 would be
// stored as -25536) reopens the field on the number typed, and a text that is
// no number reopens it on 0.
void EditCounter(std::int16_t& counter, int entry) {
    std::string text = console::NumberText(counter);
    for (;;) {
        console::GotoXY(CounterColumn, RowOf(entry));
        console::EditFieldUntilDone(text, 'N', CounterMask);
        const std::optional<std::int32_t> value = FieldNumber(text);
        // Here 0 is a proper value, so a text that is no number must be told apart by the empty
        // optional; otherwise it would be stored as 0 unasked. The range is compared in 32 bits,
        // before the cast could change the number.
        if (value && *value >= std::numeric_limits<std::int16_t>::min() &&
            *value <= std::numeric_limits<std::int16_t>::max()) {
            counter = static_cast<std::int16_t>(*value);
            return;
        }
        text = console::NumberText(value.value_or(0));
    }
}

void EditEntry(data::QuestionRecord& record, int entry) {
    // Save and Cancel match no branch, so entering them changes nothing here; they only end the
    // loop in EditQuestion.
    if (entry <= 6) {
        EditTextEntry(record, entry);
    } else if (entry == RightAnswerEntry) {
        EditRightAnswer(record);
    } else if (entry == TimesRightEntry) {
        EditCounter(record.TimesRight, entry);
    } else if (entry == TimesWrongEntry) {
        EditCounter(record.TimesWrong, entry);
    }
}

}  // namespace

bool EditQuestion(data::QuestionRecord& record) {
    const data::QuestionRecord original = record;
    console::PushRegion(1, 4, 80, 17);
    console::DrawFrame(1, 4, 80, 16, console::NormalColors.Fore, console::NormalColors.Back);
    console::DrawFrameTitle(3, 4, " Edit Question ");

    std::uint8_t entry = 1;
    std::uint8_t key = 0;
    do {
        DrawEntries(record);
        console::ShowPrompt(Entries[static_cast<std::size_t>(entry - 1)].Hint, console::BarColors.Fore,
                            console::BarColors.Back);
        console::LightBarMenu(entry, key, 3, FirstRow, 1, EntryCount, EntryRows);
        key = console::UpCase(key);
        if (key == console::KeyEsc) {
            entry = CancelEntry;
            key = console::KeyEnter;
        }
        if (const int hotEntry = HotKeyEntry(key)) {
            entry = static_cast<std::uint8_t>(hotEntry);
            key = console::KeyEnter;
        }
        if (key == console::KeyEnter) {
            EditEntry(record, entry);
            if (entry <= TimesRightEntry) ++entry;
        }
    } while (!(key == console::KeyEnter && (entry == SaveEntry || entry == CancelEntry)) && !console::AbortFlag);

    if (entry == CancelEntry) record = original;
    console::PopRegion(1, 4, 80, 17);
    return entry != CancelEntry;
}

}  // namespace questions
