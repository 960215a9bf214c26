#include "commands/export_command.h"

#include <string>
#include <vector>

#include "commands/messages.h"
#include "commands/progress_meter.h"
#include "data/data_files.h"
#include "data/file_check.h"
#include "data/question_export.h"
#include "platform/dos_error.h"
#include "platform/standard_output.h"

namespace commands {

namespace {

const std::string BankName(data::QuestionBankName);

// The file is written, but a script must not take it for a copy of the bank.
int TellFindings(const data::ExportFindings& findings, std::ostream& errors) {
    const std::vector<std::string> report = data::ExportReport(findings);
    for (const std::string& line : report) Tell(errors, "export: " + line);
    return report.empty() ? ExitDone : ExitFailed;
}

int ExportToStandardOutput(const CommandLine& line, ProgressMeter& progress, std::ostream& errors) {
    platform::StandardOutput out;
    int outputError = platform::DosOk;
    const data::LineSink sink = [&](std::string_view text) {
        const int error = out.WriteLine(text);
        if (outputError == platform::DosOk) outputError = error;
        return error;
    };
    data::ExportFindings findings;
    const int error = data::WriteAllQuestions(data::EncodedSink(sink, line.encoding), progress.Report(), &findings,
                                              line.encoding);
    const int flushed = out.Flush();
    if (outputError == platform::DosOk) outputError = flushed;
    progress.Finish();
    if (error == platform::DosOk && outputError == platform::DosOk) return TellFindings(findings, errors);
    const std::string failure = outputError != platform::DosOk ? platform::DosFailureText("standard output", outputError)
                                                               : platform::DosFailureText(BankName, error);
    Tell(errors, "export: " + failure + "; the output is incomplete");
    return ExitFailed;
}

int ExportToFile(const CommandLine& line, ProgressMeter& progress, std::ostream& errors) {
    data::QuestionFileExport file;
    if (const int error = file.Create(line.file)) {
        const std::string why = data::IsDataFile(line.file) ? line.file + ": is a data file, never written over"
                                                            : FailureText(line.file, error);
        Tell(errors, "export: " + why + "; nothing written");
        return ExitFailed;
    }
    const int error = file.WriteBank(line.encoding, progress.Report());
    progress.Finish();
    if (error == platform::DosOk) return TellFindings(file.Findings(), errors);
    Tell(errors, "export: " + FailureText(line.file, error) +
                     (file.Replacing() ? "; the old file is kept" : "; no file written"));
    return ExitFailed;
}

}  // namespace

int RunExport(const CommandLine& line, std::ostream& errors, bool showProgress) {
    // The bank's bytes go out raw, and bytes of a question's text could be a
    // terminal's commands: as compressors do, they go to a pipe or a file only.
    if (line.file == "-" && platform::StandardOutputIsTerminal()) {
        Tell(errors, "export: standard output is a terminal; nothing written");
        return ExitFailed;
    }
    // Read only: the export changes nothing in the bank, and so can run
    // where the bank may not be written.
    if (const int error = data::QuestionBank.OpenReadOnly(BankName)) {
        Tell(errors, "export: " + FailureText(BankName, error) + "; nothing written");
        return ExitFailed;
    }
    // The editor's export never sees a bank with work under way or cut short
    // in it: its start finishes that work first. Nor does this one.
    if (!data::QuestionBank.LockForWork(platform::DosFile::WorkLock::Reading, data::WaitForOtherWorkMilliseconds)) {
        Tell(errors, "export: " + WorkUnderWay(BankName) + "; nothing written");
        data::QuestionBank.Close();
        return ExitFailed;
    }
    const std::vector<std::string> cutShort = data::CheckQuestionJournals(BankName);
    if (!cutShort.empty()) {
        for (const std::string& finding : cutShort) Tell(errors, "export: " + finding + "; nothing written");
        data::QuestionBank.Close();
        return ExitFailed;
    }
    ProgressMeter progress(errors, showProgress, "export");
    const int code = line.file == "-" ? ExportToStandardOutput(line, progress, errors)
                                      : ExportToFile(line, progress, errors);
    data::QuestionBank.Close();
    return code;
}

}  // namespace commands
