#include "commands/command_line.h"

#include <optional>
#include <string_view>

namespace commands {

namespace {

struct CommandName {
    const char* word;
    Command command;
};

// Serves both ways, from word to command in ParseCommandLine and from command to word in the error
// texts. The unknown command message spells out its own list of words.
constexpr CommandName CommandNames[] = {
    {"export", Command::Export},
    {"import", Command::Import},
    {"check", Command::Check},
};

// The export writes code page 437 or UTF-8 only; the import reads more.
std::optional<platform::TextEncoding> EncodingNamed(std::string_view name, bool importing) {
    if (name == "cp437") return platform::TextEncoding::Cp437;
    if (name == "utf-8" || name == "utf8") return platform::TextEncoding::Utf8;
    if (!importing) return std::nullopt;
    if (name == "auto") return platform::TextEncoding::Auto;
    if (name == "latin-1" || name == "latin1") return platform::TextEncoding::Latin1;
    if (name == "windows-1252" || name == "cp1252") return platform::TextEncoding::Windows1252;
    return std::nullopt;
}

std::string_view WordOf(Command command) {
    for (const CommandName& name : CommandNames) {
        if (name.command == command) return name.word;
    }
    return "";
}

// The arguments after the command word; what is wrong with them, or nothing.
std::string ReadCommandArguments(const std::vector<std::string>& arguments, std::size_t next, CommandLine& line) {
    const std::string_view name = WordOf(line.command);
    const bool importing = line.command == Command::Import;
    line.encoding = importing ? platform::TextEncoding::Auto : platform::TextEncoding::Cp437;
    bool modeGiven = false;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (std::size_t i = next; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            if (i + 1 < arguments.size()) {
                return std::string(name) + ": unexpected argument '" + arguments[i + 1] + "' after --help";
            }
            line.help = true;
            return "";
        } else if (importing && (argument == "--append" || argument == "--overwrite")) {
            const data::ImportMode mode = argument == "--append" ? data::ImportMode::Append : data::ImportMode::Overwrite;
            if (modeGiven && mode != line.mode) return "import: --append and --overwrite exclude each other";
            line.mode = mode;
            modeGiven = true;
        } else if (importing && argument == "--skip-duplicates") {
            line.repeats = data::RepeatHandling::Skip;
        } else if (line.command != Command::Check && (argument == "--encoding" || argument.rfind("--encoding=", 0) == 0)) {
            std::string value;
            if (argument == "--encoding") {
                if (i + 1 == arguments.size()) return std::string(name) + ": --encoding needs a value";
                value = arguments[++i];
            } else {
                value = argument.substr(std::string_view("--encoding=").size());
            }
            const std::optional<platform::TextEncoding> encoding = EncodingNamed(value, importing);
            if (!encoding) {
                return std::string(name) + ": unknown encoding '" + value + "' (" +
                       (importing ? "auto, cp437, utf-8, latin-1 or windows-1252" : "cp437 or utf-8") + ")";
            }
            line.encoding = *encoding;
        } else {
            return std::string(name) + ": unknown option '" + argument + "'";
        }
    }

    if (line.command == Command::Check) {
        if (!files.empty()) return "check: takes no file";
        return "";
    }
    // Nothing destroys the bank by default: the import is told which it is to do.
    if (importing && !modeGiven) return "import: say --append or --overwrite";
    if (files.empty()) return std::string(name) + ": name the file (- for standard " +
                              (importing ? "input" : "output") + ")";
    if (files.size() > 1) return std::string(name) + ": one file only";
    // An empty name (a variable that was never set) names no file at all.
    if (files.front().empty()) return std::string(name) + ": the file name is empty";
    line.file = files.front();
    return "";
}

// The editor's options from next on; what is wrong with them, or nothing.
// --help and --version answer alone: a script that passes more than it
// meant must hear of it, not get exit 0.
std::string ReadEditorOptions(const std::vector<std::string>& arguments, std::size_t next, CommandLine& line) {
    for (std::size_t i = next; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "--version") {
            if (i + 1 < arguments.size()) {
                return "unexpected argument '" + arguments[i + 1] + "' after " + argument;
            }
            (argument == "--help" ? line.help : line.version) = true;
        } else if (argument == "--no-mouse") {
            line.mouse = false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option '" + argument + "'";
        } else {
            return "unexpected argument '" + argument + "'";
        }
    }
    return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    std::size_t i = arguments.empty() ? 0 : 1;
    while (i < arguments.size() && arguments[i].rfind("-C", 0) == 0) {
        if (arguments[i] != "-C") {
            line.directory = arguments[i].substr(2);
        } else if (i + 1 < arguments.size()) {
            line.directory = arguments[++i];
        } else {
            parsed.error = "-C needs a directory";
            return parsed;
        }
        if (line.directory.empty()) {
            parsed.error = "-C needs a directory";
            return parsed;
        }
        ++i;
    }

    if (i < arguments.size() && !arguments[i].empty() && arguments[i][0] != '-') {
        for (const CommandName& name : CommandNames) {
            if (arguments[i] == name.word) line.command = name.command;
        }
        if (line.command == Command::None) {
            parsed.error = "unknown command '" + arguments[i] + "' (export, import or check)";
            return parsed;
        }
        parsed.error = ReadCommandArguments(arguments, i + 1, line);
        return parsed;
    }

    parsed.error = ReadEditorOptions(arguments, i, line);
    return parsed;
}

}  // namespace commands
