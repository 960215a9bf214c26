#include "questions/shuffle.h"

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
        const std::optional<std::int32_t> passes = platform::ParseWholeNumber(text, false);
        if (passes && *passes >= std::numeric_limits<std::int16_t>::min() &&
            *passes <= std::numeric_limits<std::int16_t>::max()) {
            return *passes;
        }
    }
}

// Each record written carries its new position, so every question's number
// equals its position again after the swap. Stops at the first failure and
// writes nothing after a failed read.
int SwapTwoQuestions(std::int32_t count) {
    const std::int32_t a = platform::Random(count) + 1;
    const std::int32_t b = platform::Random(count) + 1;
    data::QuestionRecord first;
    if (const int error = data::ReadQuestion(a, first)) return error;
    if (const int error = data::ReadQuestion(b, data::QuestionBuffer)) return error;
    data::QuestionBuffer.QuestionNumber = static_cast<std::uint16_t>(a);
    if (const int error = data::WriteQuestion(a, data::QuestionBuffer)) return error;
    first.QuestionNumber = static_cast<std::uint16_t>(b);
    return data::WriteQuestion(b, first);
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
    const std::int32_t count = data::QuestionCount();
    // Help opened from the error box clears AbortFlag, so a failure is
    // remembered here as well.
    bool failed = false;
    for (std::int32_t pass = 1; pass <= passes && !console::AbortFlag && !failed; ++pass) {
        if (const int error = SwapTwoQuestions(count)) {
            failed = true;
            console::AbortFlag = true;
            console::ErrorBox(BoxRow, "Error #" + console::NumberText(error) + " occured during randomization", "");
        }
        console::ProgressStep(BoxRow, pass, passes);
    }
    console::AbortFlag = false;
    console::ProgressClose(BoxRow);
    console::PopRegion(10, 10, 31, 14);
}

}  // namespace questions
