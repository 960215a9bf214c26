#include <gtest/gtest.h>

#include <vector>

#include "shell/command_line.h"

namespace {

using shell::CommandLineRequest;

TEST(CommandLineTest, HelpAndVersionAnswerEverythingElseIsIgnored) {
    struct Case {
        std::vector<const char*> arguments;
        CommandLineRequest request;
    };
    const Case cases[] = {
        {{}, CommandLineRequest::RunEditor},
        {{"QUESTION.DAT"}, CommandLineRequest::RunEditor},
        {{"-h", "--verbose", "-"}, CommandLineRequest::RunEditor},
        {{"--HELP"}, CommandLineRequest::RunEditor},
        {{"--help"}, CommandLineRequest::ShowHelp},
        {{"--version"}, CommandLineRequest::ShowVersion},
        {{"x", "--version", "--help"}, CommandLineRequest::ShowVersion},
        {{"--help", "--version"}, CommandLineRequest::ShowHelp},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"sparked"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(shell::ReadCommandLine(static_cast<int>(argv.size()), argv.data()), c.request)
            << "with " << c.arguments.size() << " arguments";
    }
}

TEST(CommandLineTest, VersionNamesTheProgram) {
    EXPECT_EQ(shell::VersionText(), "SparkEd 1.10\n");
    EXPECT_NE(shell::UsageText().find("Usage: sparked"), std::string::npos);
}

}  // namespace
