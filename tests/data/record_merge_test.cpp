/*
 * Checks the merging of a form's edits into a record that may have changed in the file since the
 * form opened. The merge functions take three versions: opened, edited and current. A field where
 * edited differs from opened comes from the form, and the rest come from current. Tables of
 * single-field changes drive the two main tests: the same change is applied to the edited copy and
 * to the expected result, so a field left out of the merge fails under its own name.
 */
#include "data/record_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace data {
namespace {

// Every field of the record, each as a change to it.
template <typename Record>
struct FieldChange {
    // Shown in the failure trace, since the loops compare whole records and would not say which
    // field went wrong.
    const char* Field;
    // Must set a value other than the sample's. Setting the sample's own value counts as no edit,
    // and the case would no longer test taking the form's field.
    std::function<void(Record&)> Change;
};

// The four answers differ from each other, so a merge that mixed up their positions would be
// noticed.
QuestionRecord SampleQuestion() {
    QuestionRecord question;
    question.QuestionNumber = 7;
    question.QuestionLine1.Set("What is red?");
    question.QuestionLine2.Set("Think of fruit.");
    question.CorrectAnswer = 2;
    for (std::size_t i = 0; i < 4; ++i) question.Answers[i].Set("Answer " + std::to_string(i + 1));
    question.TimesRight = 10;
    question.TimesWrong = 20;
    question.Reserved.fill(3);
    return question;
}

// Clearing a text or setting a count to 0 is an edit like any other, so an empty or zero value
// must not be taken to mean unchanged. The Reserved case alters a single byte of the block.
const std::vector<FieldChange<QuestionRecord>> QuestionChanges = {
    {"QuestionNumber", [](QuestionRecord& q) { q.QuestionNumber = 8; }},
    {"QuestionLine1", [](QuestionRecord& q) { q.QuestionLine1.Set("What is blue?"); }},
    {"QuestionLine2", [](QuestionRecord& q) { q.QuestionLine2.Set(""); }},
    {"CorrectAnswer", [](QuestionRecord& q) { q.CorrectAnswer = 4; }},
    {"Answers 1", [](QuestionRecord& q) { q.Answers[0].Set("Sky"); }},
    {"Answers 2", [](QuestionRecord& q) { q.Answers[1].Set("Sea"); }},
    {"Answers 3", [](QuestionRecord& q) { q.Answers[2].Set("Ice"); }},
    {"Answers 4", [](QuestionRecord& q) { q.Answers[3].Set("Ink"); }},
    {"TimesRight", [](QuestionRecord& q) { q.TimesRight = -32768; }},
    {"TimesWrong", [](QuestionRecord& q) { q.TimesWrong = 0; }},
    {"Reserved", [](QuestionRecord& q) { q.Reserved[19] = 9; }},
};

// The base for each case in PlayerChanges; a value altered here must stay different from the one
// that table sets.
PlayerRecord SamplePlayer() {
    PlayerRecord player;
    player.PlayerNumber = 3;
    player.PlayerName.Set("Ann Example");
    player.TurnOnFactor = 5;
    player.LastQuestion = 12;
    player.TimesRight = 100;
    player.TimesWrong = 50;
    player.PlayerSex = 1;
    player.LastPlayed.Set("01/02/2025");
    player.Recycled = 0;
    player.PartnerSex = 0;
    return player;
}

// A field added to the record needs an entry here, or the loop will not cover it.
const std::vector<FieldChange<PlayerRecord>> PlayerChanges = {
    {"PlayerNumber", [](PlayerRecord& p) { p.PlayerNumber = 4; }},
    {"PlayerName", [](PlayerRecord& p) { p.PlayerName.Set("Bob"); }},
    {"TurnOnFactor", [](PlayerRecord& p) { p.TurnOnFactor = 25; }},
    {"LastQuestion", [](PlayerRecord& p) { p.LastQuestion = 13; }},
    {"TimesRight", [](PlayerRecord& p) { p.TimesRight = 101; }},
    {"TimesWrong", [](PlayerRecord& p) { p.TimesWrong = 51; }},
    {"PlayerSex", [](PlayerRecord& p) { p.PlayerSex = 0; }},
    {"LastPlayed", [](PlayerRecord& p) { p.LastPlayed.Set("03/04/2026"); }},
    {"Recycled", [](PlayerRecord& p) { p.Recycled = 1; }},
    {"PartnerSex", [](PlayerRecord& p) { p.PartnerSex = 1; }},
};

TEST(RecordMergeTest, AQuestionTakesTheFormsChangedFieldAndTheFileForEveryOther) {
    const QuestionRecord opened = SampleQuestion();
    for (std::size_t changed = 0; changed < QuestionChanges.size(); ++changed) {
        SCOPED_TRACE(QuestionChanges[changed].Field);
        QuestionRecord current = opened;
        // Stands for a game played while the form was open. These values must come through in each
        // case but those that edit the same field, where the form's value wins.
        current.TimesRight = 11;
        current.TimesWrong = 21;
        QuestionRecord edited = opened;
        QuestionChanges[changed].Change(edited);

        // Starting from current rather than opened is what demands the file's newer values in the
        // other fields.
        QuestionRecord expected = current;
        QuestionChanges[changed].Change(expected);
        EXPECT_TRUE(MergeQuestion(opened, edited, current) == expected);
    }
}

TEST(RecordMergeTest, APlayerTakesTheFormsChangedFieldAndTheFileForEveryOther) {
    const PlayerRecord opened = SamplePlayer();
    for (std::size_t changed = 0; changed < PlayerChanges.size(); ++changed) {
        SCOPED_TRACE(PlayerChanges[changed].Field);
        PlayerRecord current = opened;
        current.TimesRight = 102;
        current.TimesWrong = 52;
        // Two more fields move here than in the question test, so a player's form must not put
        // back an old LastQuestion or TurnOnFactor either.
        current.LastQuestion = 14;
        current.TurnOnFactor = 6;
        PlayerRecord edited = opened;
        PlayerChanges[changed].Change(edited);

        PlayerRecord expected = current;
        PlayerChanges[changed].Change(expected);
        EXPECT_TRUE(MergePlayer(opened, edited, current) == expected);
    }
}

// Where both changed a field, the SYSOP's value is the one saved; a field
// set back to its value at opening counts as unchanged.
TEST(RecordMergeTest, TheSysopsEditWinsAndAnEditUndoneLeavesTheFilesValue) {
    const QuestionRecord opened = SampleQuestion();
    QuestionRecord current = opened;
    current.TimesRight = 11;
    current.TimesWrong = 21;
    QuestionRecord edited = opened;
    edited.TimesRight = 500;
    // The text is changed and then set back, so only a comparison of values, not a note that the
    // field was touched, gives the right answer.
    edited.QuestionLine1.Set("Changed for a moment");
    edited.QuestionLine1 = opened.QuestionLine1;

    const QuestionRecord merged = MergeQuestion(opened, edited, current);
    // Both sides changed TimesRight, to 500 and 11, and the form wins; TimesWrong was changed in
    // the file alone, so 21 stays.
    EXPECT_EQ(merged.TimesRight, 500);
    EXPECT_EQ(merged.TimesWrong, 21);
    EXPECT_EQ(merged.QuestionLine1.Value(), "What is red?");

    const PlayerRecord player = SamplePlayer();
    PlayerRecord playerNow = player;
    playerNow.TimesRight = 101;
    // With nothing edited, the result must equal the file's record in full.
    EXPECT_TRUE(MergePlayer(player, player, playerNow) == playerNow);
}

}  // namespace
}  // namespace data
