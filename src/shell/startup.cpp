#include "shell/startup.h"

#include "config/config_form.h"
#include "console/message_boxes.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/toolkit.h"
#include "data/data_files.h"
#include "data/import_journal.h"
#include "data/question_shuffle.h"
#include "data/record_removal.h"
#include "platform/backend.h"
#include "platform/dos_error.h"
#include "platform/file_replacement.h"
#include "platform/random.h"
#include "questions/question_state.h"
#include "shell/main_menu.h"

namespace shell {

namespace {

constexpr int FailureBoxRow = 10;

// Counts the hundredths of a second since midnight: 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) *
// 100 + 4 = 372304. The largest value, at 23:59:59.99, is 8639999, so the int arithmetic does not
// overflow before the cast. Two starts at the same hundredth of different days get the same seed.
std::uint32_t SeedFromTimeOfDay() {
    const platform::TimeOfDay now = platform::GetTime();
    return static_cast<std::uint32_t>(((now.Hour * 60 + now.Minute) * 60 + now.Second) * 100 + now.Hundredths);
}

}  // namespace

void PrepareScreen() {
    console::ResetRegionStack();
    console::SetToolkitDefaults();
    platform::Randomize(SeedFromTimeOfDay());
    console::ProgramTitle = "Sparkit Editor Version 1.10";
    console::FillBackground(15, 1);
    console::ShowPrompt(" ", console::NormalColors.Fore, console::NormalColors.Back);
}

// name is what gets opened and shownName only what the box says, so the two may be spelled
// differently: PLAYERS.DAT is shown as players.DAT. When the result is false the box has already
// been shown, so a caller need not report the failure again.
bool OpenDataFile(data::RecordFile& file, const std::string& name, std::span<const std::uint8_t> blankRecord,
                  std::string_view shownName) {
    if (data::OpenOrCreate(file, name, blankRecord) == platform::DosOk) return true;
    console::ErrorBox(FailureBoxRow, "Unable to open or create " + std::string(shownName), "SparkEd cannot continue.");
    return false;
}

// The blank record for a new file is encoded from the shared buffers, so both are overwritten on
// the way. A false result does not undo the earlier steps: a bank opened before a later step
// failed is not closed here, and CloseDataFiles is there for that.
bool OpenDataFiles() {
    data::BlankQuestion(data::QuestionBuffer);
    if (!OpenDataFile(data::QuestionBank, "QUESTION.DAT", data::EncodeQuestion(data::QuestionBuffer), "QUESTION.DAT")) {
        return false;
    }
    // A second SparkEd would write over the first one's work record by record.
    if (!data::QuestionBank.LockAgainstOtherEditors()) {
        console::ErrorBox(FailureBoxRow, "QUESTION.DAT is in use by another SparkEd.", "SparkEd cannot continue.");
        return false;
    }
    data::BlankPlayer(data::PlayerBuffer);
    if (!OpenDataFile(data::PlayerFile, "PLAYERS.DAT", data::EncodePlayer(data::PlayerBuffer), "players.DAT")) {
        return false;
    }
    // The other one's lock on the bank is gone from the name when the bank
    // was put back from a copy; it still writes the player file.
    if (!data::PlayerFile.LockAgainstOtherEditors()) {
        console::ErrorBox(FailureBoxRow, "PLAYERS.DAT is in use by another SparkEd.", "SparkEd cannot continue.");
        return false;
    }
    return true;
}

namespace {

// Turns the outcome for one file into at most one box. The switch has no default, so a compiler
// that checks enumerations can point out a new outcome that has no case here.
void RecoverInterruptedRemoval(data::RecordFile& file, const std::string& shownName) {
    const data::RemovalRecoveryOutcome outcome = data::RecoverInterruptedRemoval(file);
    switch (outcome.result) {
        case data::RemovalRecovery::NothingToDo:
            return;
        case data::RemovalRecovery::Finished:
            console::ErrorBox(FailureBoxRow, "A delete in " + shownName + " was cut short; it is finished now.",
                              "No record is in " + shownName + " twice.");
            return;
        case data::RemovalRecovery::SetAside:
            console::MessageBox(FailureBoxRow, {"A delete journal was found that does not fit " + shownName + ".",
                                                "It was not applied, but set aside as",
                                                data::SetAsideRemovalJournalName(file) + "."});
            return;
        // Unlike after SetAside, the journal keeps its name here, so a later start finds it and
        // tries again.
        case data::RemovalRecovery::Unreadable:
            console::MessageBox(FailureBoxRow, {"Error #" + console::NumberText(outcome.error) +
                                                    " reading the delete journal " + data::RemovalJournalName(file) + ".",
                                                "It was neither applied nor set aside, but kept for a later start.",
                                                "A record may be in " + shownName + " twice until then."});
            return;
        case data::RemovalRecovery::Failed:
            console::ErrorBox(FailureBoxRow,
                              "Error #" + console::NumberText(outcome.error) + " finishing a delete in " + shownName +
                                  " that was cut short.",
                              "A record may be there twice; the next start tries again.");
            return;
    }
}

void UndoInterruptedImport() {
    const data::ImportRecoveryOutcome outcome = data::RecoverInterruptedImport();
    const std::string journal(data::ImportJournalName);
    switch (outcome.result) {
        case data::ImportRecovery::NothingToDo:
            return;
        case data::ImportRecovery::Undone:
            console::ErrorBox(FailureBoxRow,
                              outcome.kind == data::ImportMode::Overwrite
                                  ? "An import was cut short; QUESTION.DAT is copied back from QUESTION.DAT~."
                                  : "An import was cut short; the questions it added are taken out.",
                              "QUESTION.DAT holds its " + console::NumberText(outcome.questions) +
                                  " questions of before.");
            return;
        case data::ImportRecovery::SetAside:
            console::MessageBox(FailureBoxRow, {"An import journal was found that does not fit QUESTION.DAT",
                                                "or its backup. It was not applied, but set aside as",
                                                std::string(data::SetAsideImportJournalName) + ".",
                                                "QUESTION.DAT may be half imported."});
            return;
        case data::ImportRecovery::Unreadable:
            console::MessageBox(FailureBoxRow, {"Error #" + console::NumberText(outcome.error) +
                                                    " reading the import journal " + journal + ".",
                                                "It was neither applied nor set aside, but kept for a later start.",
                                                "QUESTION.DAT may be half imported until then."});
            return;
        case data::ImportRecovery::Failed:
            console::ErrorBox(FailureBoxRow,
                              "Error #" + console::NumberText(outcome.error) + " undoing an import that was cut short.",
                              "QUESTION.DAT may be half imported; the next start tries again.");
            return;
    }
}

}  // namespace

void RecoverInterruptedWork() {
    // A save killed half way left its temporary; the files of the program's
    // own directory lose theirs now rather than at their next save.
    for (const char* name : {"SPARKIT.CFG", "SPARKIT.CFG~", "Question.Txt", "Question.Txt~", "QUESTION.DAT~",
                             "PLAYERS.DAT~"}) {
        platform::RemoveStaleTemporariesOf(name);
    }
    UndoInterruptedImport();
    RecoverInterruptedRemoval(data::QuestionBank, "QUESTION.DAT");
    RecoverInterruptedRemoval(data::PlayerFile, "PLAYERS.DAT");
    const data::RecoveryOutcome outcome = data::RecoverInterruptedShuffle();
    switch (outcome.result) {
        case data::ShuffleRecovery::NothingToDo:
            return;
        case data::ShuffleRecovery::SwapFinished:
            console::ErrorBox(FailureBoxRow, "A shuffle was cut short; its last swap is finished.",
                              "Every question is in QUESTION.DAT once.");
            return;
        case data::ShuffleRecovery::SetAside:
            console::MessageBox(FailureBoxRow, {"A shuffle journal was found that does not fit QUESTION.DAT.",
                                                "It was not applied, but set aside as",
                                                std::string(data::SetAsideJournalName) + "."});
            return;
        case data::ShuffleRecovery::Unreadable:
            console::MessageBox(FailureBoxRow, {"Error #" + console::NumberText(outcome.error) +
                                                    " reading the shuffle journal " +
                                                    std::string(data::ShuffleJournalName) + ".",
                                                "It was neither applied nor set aside, but kept for a later start.",
                                                "QUESTION.DAT may hold a question twice until then."});
            return;
        case data::ShuffleRecovery::Failed:
            console::ErrorBox(FailureBoxRow,
                              "Error #" + console::NumberText(outcome.error) + " finishing a shuffle that was cut short.",
                              "QUESTION.DAT may hold a question twice; the next start tries again.");
            return;
    }
}

void SetStartValues() {
    questions::ResetQuestionState();
    config::ConfigRow = 1;
    console::ListRow = 1;
    console::ListTop = 0;
    MainMenuChoice = 1;
}

}  // namespace shell
