/*
 * Ends a run by closing the question bank and the player file, then printing the banner and the
 * centred advertising lines on a cleared screen. The files go first, so they are already closed
 * when the screen work starts.
 */
#include "shell/shutdown.h"

#include <array>
#include <string_view>

#include "console/screen.h"
#include "data/data_files.h"
#include "platform/video.h"
#include "shell/exit_banner.h"

namespace shell {

namespace {

constexpr std::array<std::string_view, 4> ContactLines{
    "The SparkEd Project",
    "Editor for the data files of the Sparkit quiz door",
    "https://sparked.example.org/",
    "Source code, releases and bug reports are there.",
};

void CloseIfOpen(data::RecordFile& file) {
    // The check lets CloseDataFiles run twice, or after a start-up that opened just one of the
    // files.
    if (file.IsOpen()) file.Close();
}

}  // namespace

void CloseDataFiles() {
    CloseIfOpen(data::QuestionBank);
    CloseIfOpen(data::PlayerFile);
}

void ShutDown() {
    CloseDataFiles();
    platform::ClearScreen();
    ExitBanner();
    console::WriteLn();
    console::WriteLn();
    console::CenterLine("Customized Programming to fit YOUR Needs.");
    console::WriteLn();
    console::CenterLine("Do you need programming done?  If so, contact:");
    for (const std::string_view line : ContactLines) {
        console::CenterLine(line);
    }
    console::SetCursorShape(7, 8);
}

}  // namespace shell
