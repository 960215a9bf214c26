/*
 * Checks how the program's arguments are sorted into a request, and the texts that answer them.
 * ReadCommandLine picks the request, CommandLineError words a refusal, and VersionText and
 * UsageText supply the other replies. Tables of cases drive the first two, each run through an
 * argv built with the program name in front.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace {

using shell::CommandLineRequest;

TEST(CommandLineTest, HelpOrVersionAloneAnswersAnyOtherCommandLineIsRefused) {
    struct Case {
        std::vector<const char*> arguments;
        CommandLineRequest request;
    };
    // Options match by exact spelling and only when alone: "--HELP" is refused, and so is
    // "--version" followed by an empty string, which still counts as an argument.
    const Case cases[] = {
        {{}, CommandLineRequest::RunEditor},
        {{"QUESTION.DAT"}, CommandLineRequest::Refuse},
        {{"-h", "--verbose", "-"}, CommandLineRequest::Refuse},
        {{"--HELP"}, CommandLineRequest::Refuse},
        {{""}, CommandLineRequest::Refuse},
        {{"--help"}, CommandLineRequest::ShowHelp},
        {{"--version"}, CommandLineRequest::ShowVersion},
        {{"x", "--version", "--help"}, CommandLineRequest::Refuse},
        {{"--help", "--version"}, CommandLineRequest::Refuse},
        {{"--version", "extra"}, CommandLineRequest::Refuse},
        {{"--help", "-"}, CommandLineRequest::Refuse},
        {{"--version", ""}, CommandLineRequest::Refuse},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"sparked"};
        // No null pointer ends this array, so the count passed along is what bounds the reading.
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(shell::ReadCommandLine(static_cast<int>(argv.size()), argv.data()), c.request)
            << "with " << c.arguments.size() << " arguments";
    }
}

// After a leading --help or --version the error names the second argument instead: "--version
// extra more" blames 'extra'. A lone "-" is worded as an argument, not an option.
TEST(CommandLineTest, TheErrorNamesTheFirstArgument) {
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "sparked: unknown option '--bogus'\n"},
        {{"-x", "--bogus"}, "sparked: unknown option '-x'\n"},
        {{"QUESTION.DAT"}, "sparked: unexpected argument 'QUESTION.DAT'\n"},
        {{"-"}, "sparked: unexpected argument '-'\n"},
        {{"--version", "extra", "more"}, "sparked: unexpected argument 'extra' after --version\n"},
        {{"--help", "--version"}, "sparked: unexpected argument '--version' after --help\n"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"sparked"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(shell::CommandLineError(static_cast<int>(argv.size()), argv.data()), c.error);
    }
}

TEST(CommandLineTest, VersionNamesTheProgram) {
    EXPECT_EQ(shell::VersionText(), "SparkEd 1.10\n");
    EXPECT_NE(shell::UsageText().find("Usage: sparked"), std::string::npos);
}

}  // namespace
