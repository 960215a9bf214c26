// A test fixture that loads the terminfo entry of a named terminal type as
// the current one, as curses would, and leaves TERM as it found it.
#pragma once

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class TerminfoEntryTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* term = std::getenv("TERM")) savedTerm_ = term;
    }

    void TearDown() override {
        if (cur_term != nullptr) del_curterm(cur_term);
        if (savedTerm_) {
            setenv("TERM", savedTerm_->c_str(), 1);
        } else {
            unsetenv("TERM");
        }
    }

    static void Load(const char* term) {
        if (cur_term != nullptr) del_curterm(cur_term);
        int error = 0;
        ASSERT_EQ(setupterm(term, -1, &error), OK) << term;
    }

private:
    std::optional<std::string> savedTerm_;
};

}  // namespace testing_support
