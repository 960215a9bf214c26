/*
 * Merges three states of a record, field by field: as the form opened it, as the form leaves it,
 * and as the file holds it now. Each merge starts from the file's state and lays the form's
 * changes over it.
 */
#include "data/record_merge.h"

namespace data {

namespace {

// Applied to one field of the three records.
template <typename Field>
void TakeChange(const Field& opened, const Field& edited, Field& merged) {
    // With 5 at opening and 7 in the file now, a form still showing 5 keeps the 7, while a form
    // showing 6 gives 6: the edit replaces the file's value and is not added to it.
    if (edited != opened) merged = edited;
}

}  // namespace

QuestionRecord MergeQuestion(const QuestionRecord& opened, const QuestionRecord& edited,
                             const QuestionRecord& current) {
    QuestionRecord merged = current;
    TakeChange(opened.QuestionNumber, edited.QuestionNumber, merged.QuestionNumber);
    TakeChange(opened.QuestionLine1, edited.QuestionLine1, merged.QuestionLine1);
    TakeChange(opened.QuestionLine2, edited.QuestionLine2, merged.QuestionLine2);
    TakeChange(opened.CorrectAnswer, edited.CorrectAnswer, merged.CorrectAnswer);
    // Each answer is weighed alone, so editing one leaves the other three as the file has them.
    for (std::size_t i = 0; i < merged.Answers.size(); ++i) {
        TakeChange(opened.Answers[i], edited.Answers[i], merged.Answers[i]);
    }
    TakeChange(opened.TimesRight, edited.TimesRight, merged.TimesRight);
    TakeChange(opened.TimesWrong, edited.TimesWrong, merged.TimesWrong);
    TakeChange(opened.Reserved, edited.Reserved, merged.Reserved);
    return merged;
}

PlayerRecord MergePlayer(const PlayerRecord& opened, const PlayerRecord& edited, const PlayerRecord& current) {
    // A field without a TakeChange line below would keep the file's value, and an edit of it would
    // be lost.
    PlayerRecord merged = current;
    TakeChange(opened.PlayerNumber, edited.PlayerNumber, merged.PlayerNumber);
    TakeChange(opened.PlayerName, edited.PlayerName, merged.PlayerName);
    TakeChange(opened.TurnOnFactor, edited.TurnOnFactor, merged.TurnOnFactor);
    TakeChange(opened.LastQuestion, edited.LastQuestion, merged.LastQuestion);
    TakeChange(opened.TimesRight, edited.TimesRight, merged.TimesRight);
    TakeChange(opened.TimesWrong, edited.TimesWrong, merged.TimesWrong);
    TakeChange(opened.PlayerSex, edited.PlayerSex, merged.PlayerSex);
    TakeChange(opened.LastPlayed, edited.LastPlayed, merged.LastPlayed);
    TakeChange(opened.Recycled, edited.Recycled, merged.Recycled);
    TakeChange(opened.PartnerSex, edited.PartnerSex, merged.PartnerSex);
    return merged;
}

}  // namespace data
