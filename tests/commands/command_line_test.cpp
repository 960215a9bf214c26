// Reading the command line: what each form of it asks for, and the words of
// what is wrong with it.
#include "commands/command_line.h"
#include "commands/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using commands::Command;
using data::ImportMode;
using platform::TextEncoding;

struct ParseCase {
    std::vector<std::string> arguments;  // after the program name
    std::string error;                   // a part of the error; empty when the line is right
    Command command = Command::None;
    ImportMode mode = ImportMode::Append;
    TextEncoding encoding = TextEncoding::Cp437;
    std::string file;
    std::string directory;
    bool help = false;
    bool version = false;
    bool mouse = true;
};

TEST(CommandLineTest, EachFormAndWhatItAsksFor) {
    const ParseCase cases[] = {
        // The editor and its own options.
        {{}, ""},
        {{"--version"}, "", Command::None, {}, {}, "", "", false, true},
        {{"--help"}, "", Command::None, {}, {}, "", "", true},
        {{"-C", "/bbs", "--help"}, "", Command::None, {}, {}, "", "/bbs", true},
        {{"-C/bbs"}, "", Command::None, {}, {}, "", "/bbs"},
        {{"-C", "a", "-C", "b"}, "", Command::None, {}, {}, "", "b"},
        {{"--no-mouse"}, "", Command::None, {}, {}, "", "", false, false, false},
        {{"-C", "/bbs", "--no-mouse", "--no-mouse"}, "", Command::None, {}, {}, "", "/bbs", false, false, false},
        {{"--no-mouse", "--help"}, "", Command::None, {}, {}, "", "", true, false, false},
        // export
        {{"export", "q.txt"}, "", Command::Export, {}, TextEncoding::Cp437, "q.txt"},
        {{"export", "-"}, "", Command::Export, {}, TextEncoding::Cp437, "-"},
        {{"-C", "/bbs", "export", "--encoding", "utf-8", "q.txt"}, "", Command::Export, {}, TextEncoding::Utf8,
         "q.txt", "/bbs"},
        {{"export", "--encoding=cp437", "q.txt"}, "", Command::Export, {}, TextEncoding::Cp437, "q.txt"},
        {{"export", "--", "-odd-name"}, "", Command::Export, {}, TextEncoding::Cp437, "-odd-name"},
        {{"export", "--help"}, "", Command::Export, {}, TextEncoding::Cp437, "", "", true},
        // import: the default encoding is auto
        {{"import", "--overwrite", "q.txt"}, "", Command::Import, ImportMode::Overwrite, TextEncoding::Auto, "q.txt"},
        {{"import", "q.txt", "--append"}, "", Command::Import, ImportMode::Append, TextEncoding::Auto, "q.txt"},
        {{"import", "--append", "--append", "-"}, "", Command::Import, ImportMode::Append, TextEncoding::Auto, "-"},
        {{"import", "--append", "--encoding", "cp437", "q"}, "", Command::Import, ImportMode::Append,
         TextEncoding::Cp437, "q"},
        {{"import", "--append", "--encoding", "latin-1", "q"}, "", Command::Import, ImportMode::Append,
         TextEncoding::Latin1, "q"},
        {{"import", "--append", "--encoding=windows-1252", "q"}, "", Command::Import, ImportMode::Append,
         TextEncoding::Windows1252, "q"},
        {{"import", "--overwrite", "--encoding=utf-8", "q"}, "", Command::Import, ImportMode::Overwrite,
         TextEncoding::Utf8, "q"},
        {{"check"}, "", Command::Check},
        // Wrong command lines: the editor's options
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x", "--bogus"}, "unknown option '-x'"},
        {{"-h", "--verbose", "-"}, "unknown option '-h'"},
        {{"--HELP"}, "unknown option '--HELP'"},
        {{"--mouse"}, "unknown option '--mouse'"},
        {{"QUESTION.DAT"}, "unknown command 'QUESTION.DAT'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        // Nothing may follow --help or --version.
        {{"--version", "extra", "more"}, "unexpected argument 'extra' after --version"},
        {{"--help", "--version"}, "unexpected argument '--version' after --help"},
        {{"--help", "-"}, "unexpected argument '-' after --help"},
        {{"--version", ""}, "unexpected argument '' after --version"},
        {{"--help", "--no-mouse"}, "unexpected argument '--no-mouse' after --help"},
        {{"--no-mouse", "check"}, "unexpected argument 'check'"},
        // ... and those of the commands
        {{"-C"}, "-C needs a directory"},
        {{"-C", ""}, "-C needs a directory"},
        {{"frob"}, "unknown command 'frob'"},
        {{"EXPORT", "q"}, "unknown command 'EXPORT'"},
        {{"export"}, "export: name the file (- for standard output)"},
        {{"export", "a", "b"}, "export: one file only"},
        {{"export", "--encoding", "auto", "q"}, "export: unknown encoding 'auto' (cp437 or utf-8)"},
        {{"export", "--encoding"}, "export: --encoding needs a value"},
        {{"export", "--append", "q"}, "export: unknown option '--append'"},
        {{"import", "q.txt"}, "import: say --append or --overwrite"},
        {{"import", "--append", "--overwrite", "q"}, "--append and --overwrite exclude each other"},
        {{"import", "--overwrite"}, "import: name the file (- for standard input)"},
        {{"import", "--append", "--encoding", "latin-9", "q"},
         "unknown encoding 'latin-9' (auto, cp437, utf-8, latin-1 or windows-1252)"},
        {{"export", "--encoding", "latin-1", "q"}, "export: unknown encoding 'latin-1' (cp437 or utf-8)"},
        {{"export", ""}, "export: the file name is empty"},
        {{"import", "--append", ""}, "import: the file name is empty"},
        {{"import", "-x", "q"}, "import: unknown option '-x'"},
        {{"check", "extra"}, "check: takes no file"},
        {{"export", "--help", "q.txt"}, "export: unexpected argument 'q.txt' after --help"},
        {{"import", "--append", "--help", "--"}, "import: unexpected argument '--' after --help"},
        {{"check", "--encoding", "utf-8"}, "check: unknown option '--encoding'"},
    };
    for (const ParseCase& c : cases) {
        std::vector<std::string> argv = {"sparked"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string shown;
        for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
        SCOPED_TRACE(shown);
        const commands::ParsedCommandLine parsed = commands::ParseCommandLine(argv);
        if (!c.error.empty()) {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
            continue;
        }
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.line.command, c.command);
        EXPECT_EQ(parsed.line.directory, c.directory);
        EXPECT_EQ(parsed.line.help, c.help);
        EXPECT_EQ(parsed.line.version, c.version);
        EXPECT_EQ(parsed.line.mouse, c.mouse);
        if (c.command == Command::None) continue;
        EXPECT_EQ(parsed.line.file, c.file);
        EXPECT_EQ(parsed.line.encoding, c.encoding);
        if (c.command == Command::Import) {
            EXPECT_EQ(parsed.line.mode, c.mode);
        }
    }
}

TEST(CommandLineTest, SkippingRepeatsIsTheImportsAlone) {
    const auto parsed = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "sparked");
        return commands::ParseCommandLine(arguments);
    };
    EXPECT_EQ(parsed({"import", "--append", "q"}).line.repeats, data::RepeatHandling::Store);
    const commands::ParsedCommandLine skipping = parsed({"import", "--skip-duplicates", "--append", "q"});
    EXPECT_EQ(skipping.error, "");
    EXPECT_EQ(skipping.line.repeats, data::RepeatHandling::Skip);
    EXPECT_EQ(skipping.line.mode, ImportMode::Append);
    EXPECT_EQ(parsed({"import", "--skip-duplicates", "q"}).error, "import: say --append or --overwrite");
    EXPECT_EQ(parsed({"export", "--skip-duplicates", "q"}).error, "export: unknown option '--skip-duplicates'");
    EXPECT_EQ(parsed({"check", "--skip-duplicates"}).error, "check: unknown option '--skip-duplicates'");
}

// The error is the whole line after "sparked: ", as it is shown.
TEST(CommandLineTest, TheErrorIsOneLineNamingTheFirstWrongArgument) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--no-mouse", "x"}, "unexpected argument 'x'"},
        {{"--version", "extra"}, "unexpected argument 'extra' after --version"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"sparked"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(commands::ParseCommandLine(argv).error, c.error);
    }
}

TEST(CommandLineTest, VersionNamesTheProgram) {
    EXPECT_EQ(commands::VersionText(), "SparkEd 1.10\n");
    EXPECT_NE(commands::UsageText().find("Usage: sparked"), std::string::npos);
    EXPECT_NE(commands::UsageText().find("--no-mouse"), std::string::npos);
}

}  // namespace
