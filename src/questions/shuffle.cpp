#include "questions/shuffle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "console/field_editor.h"
#include "console/frame.h"
#include "console/message_boxes.h"
#include "console/progress_box.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/question_shuffle.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/random.h"
#include "platform/whole_number.h"

namespace questions {

namespace {

constexpr int BoxRow = 10;

// Asked again until the text is a whole number that fits 16 bits signed;
// typing 0 is the way to do nothing, as Esc leaves an empty text.
std::int32_t AskPasses() {
    for (;;) {
        std::string text;
        console::SetColors(console::NormalColors);
        console::GotoXY(17, 12);
        console::EditText(text, 5);
        // A number such as 40000 parses but fails the range test and is asked for again, while -5
        // is returned and then means no passes.
        const std::optional<std::int32_t> passes = platform::ParseWholeNumber(text, false);
        if (passes && *passes >= std::numeric_limits<std::int16_t>::min() &&
            *passes <= std::numeric_limits<std::int16_t>::max()) {
            return *passes;
        }
    }
}

void ReportFailure(int error, bool bankAsBefore) {
    console::AbortFlag = true;
    console::ErrorBox(BoxRow, "Error #" + console::NumberText(error) + " occured during randomization",
                      bankAsBefore ? "" : "The bank may hold a question twice.");
}

// A journal that a failed pass of an earlier shuffle left is finished on the
// spot, as the next start would, so that this shuffle can make its own.
// False, with a box saying why, when it cannot be.
bool FinishEarlierShuffle() {
    // Anything else under the name (a link) is refused by the journal's
    // making, as ever.
    if (!platform::IsPlainFile(std::string(data::ShuffleJournalName))) return true;
    const data::RecoveryOutcome earlier = data::RecoverInterruptedShuffle();
    switch (earlier.result) {
    case data::ShuffleRecovery::NothingToDo:
    case data::ShuffleRecovery::SwapFinished:
        return true;
    case data::ShuffleRecovery::SetAside:
        console::MessageBox(BoxRow, {"A shuffle journal was found that does not fit QUESTION.DAT.",
                                     "It was set aside as " + std::string(data::SetAsideJournalName) + ".",
                                     "The bank may hold a question twice; no shuffle was made."});
        break;
    case data::ShuffleRecovery::Unreadable:
    case data::ShuffleRecovery::Failed:
        console::ErrorBox(BoxRow,
                          "Error #" + console::NumberText(earlier.error) + " finishing the swap of a failed shuffle",
                          "The shuffle cannot start; the bank may hold a question twice.");
        break;
    }
    console::AbortFlag = true;
    return false;
}

}  // namespace

void ShuffleQuestions() {
    console::PushRegion(10, 10, 31, 14);
    console::DrawFrame(10, 10, 30, 13, console::NormalColors.Fore, console::NormalColors.Back);
    console::FastWrite(10, 10, console::Attribute(console::LegendColors), " Number of passes? ");
    console::ShowPrompt(" How many times should SparkEd swap two questions? ", console::BarColors.Fore,
                        console::BarColors.Back);
    const std::int32_t passes = AskPasses();
    if (passes > 0 && data::QuestionBank.IsReplaced()) {
        console::ReplacedFileBox("QUESTION.DAT");
        console::PopRegion(10, 10, 31, 14);
        return;
    }

    console::ProgressOpen(BoxRow, "Randomizing Question Base");
    std::int32_t records = 0;
    const int countError = data::QuestionBank.CountRecords(records);
    const std::int32_t count = std::max(0, records - 1);
    // Help opened from the error box clears AbortFlag, so a failure is
    // remembered here as well.
    bool failed = false;
    data::QuestionShuffle shuffle;
    if (passes > 0) {
        if (countError != platform::DosOk) {
            failed = true;
            ReportFailure(countError, true);
        } else if (!FinishEarlierShuffle()) {
            failed = true;
        } else if (const int error = shuffle.Start()) {
            failed = true;
            ReportFailure(error, true);
        }
    }
    for (std::int32_t pass = 1; pass <= passes && !console::AbortFlag && !failed; ++pass) {
        const std::int32_t a = platform::Random(count) + 1;
        const std::int32_t b = platform::Random(count) + 1;
        if (const data::SwapOutcome swap = shuffle.Swap(a, b); swap.error != platform::DosOk) {
            failed = true;
            ReportFailure(swap.error, swap.bankAsBefore);
        }
        console::ProgressStep(BoxRow, pass, passes);
    }
    if (const int error = shuffle.Finish(); error != platform::DosOk && !failed) ReportFailure(error, true);
    console::AbortFlag = false;
    console::ProgressClose(BoxRow);
    console::PopRegion(10, 10, 31, 14);
}

}  // namespace questions
