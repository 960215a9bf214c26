#include "data/question_search.h"

#include <array>

#include "data/data_files.h"
#include "data/record_runs.h"
#include "platform/dos_error.h"
#include "platform/word_case.h"

namespace data {

namespace {

// The six texts in word case one after the other, so that one search goes
// over the whole question; a match counts only inside one of them.
class WordCaseTexts {
public:
    explicit WordCaseTexts(const QuestionBytes& bytes) {
        std::size_t used = 0;
        const auto texts = QuestionTexts(bytes);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            used += platform::InWordCase(texts[i], std::span(room_).subspan(used)).size();
            ends_[i] = used;
        }
        joined_ = std::string_view(room_.data(), used);
    }

    bool Hold(std::string_view text) const {
        for (std::size_t at = joined_.find(text); at != std::string_view::npos; at = joined_.find(text, at + 1)) {
            if (WithinOneText(at, at + text.size())) return true;
        }
        return false;
    }

private:
    bool WithinOneText(std::size_t begin, std::size_t end) const {
        std::size_t textBegin = 0;
        for (const std::size_t textEnd : ends_) {
            if (begin >= textBegin && end <= textEnd) return true;
            textBegin = textEnd;
        }
        return false;
    }

    std::array<char, QuestionTextCount * QuestionTextRoom> room_;
    std::array<std::size_t, QuestionTextCount> ends_{};
    std::string_view joined_;
};

}  // namespace

std::int32_t FindQuestion(std::int32_t first, std::string_view text) {
    const std::int32_t count = QuestionCount();
    RecordReader reader(QuestionBank, first);
    // The bytes of the last question read; a failed read leaves them as
    // they were, and so the buffer judged.
    QuestionBytes bytes = EncodeQuestion(QuestionBuffer);
    std::int32_t position = first;
    bool found = false;
    while (position <= count && !found) {
        reader.Next(bytes);
        found = WordCaseTexts(bytes).Hold(text);
        ++position;
    }
    QuestionBuffer = DecodeQuestion(bytes);
    return position - 1;
}

}  // namespace data
