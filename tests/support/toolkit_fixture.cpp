/*
 * Gives each screen test reset global state and its own working directory, then puts back what the
 * process shares. SetUp hands the fixture's scripted backend to the platform before any test code
 * runs, Run plays program code against that script, and TearDown checks for leftover steps before
 * it detaches the backend.
 */
#include "support/toolkit_fixture.h"

#include <unistd.h>

#include <cstdlib>

#include "console/key_reader.h"
#include "console/record_list.h"
#include "console/region_stack.h"
#include "console/toolkit.h"
#include "platform/dos_error.h"
#include "platform/video.h"

namespace testing_support {

void ToolkitTest::SetUp() {
    previousDirectory_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "sparked-test-XXXXXX").string();
    // mkdtemp writes the real name over the six X in place, so pattern holds a usable path only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);

    platform::ResetVideo();
    platform::InstallBackend(&script);
    platform::FailFileOperation(0, 0);
    console::ResetRegionStack();
    console::SetToolkitDefaults();
    console::ListTop = 0;
    console::ListRow = 1;
    // The clock second is seen once now, so the status line is drawn only
    // when a script lets a second pass.
    console::SecondTicked();
}

void ToolkitTest::TearDown() {
    ExpectScriptUsedUp("when the test ended");
    platform::FailFileOperation(0, 0);
    platform::WatchFileOperations({});
    // The backend is a member of this fixture, so the platform must let go of it before the
    // fixture is destroyed.
    platform::InstallBackend(nullptr);
    std::filesystem::current_path(previousDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void ToolkitTest::Run(const std::function<void()>& code) {
    try {
        code();
    } catch (const platform::ScriptExhausted& exhausted) {
        ADD_FAILURE() << exhausted.what();
    }
    ExpectScriptUsedUp("after the code ran");
}

void ToolkitTest::ExpectScriptUsedUp(const char* when) {
    if (script.ScriptDone()) return;
    ADD_FAILURE() << "script steps left unrun " << when << ":\n"
                  << script.UnrunSteps() << "the screen:\n"
                  << platform::ScreenDump();
    // Without this, TearDown would report the same steps a second time.
    script.DropSteps();
}

std::string ToolkitTest::Row(int row) { return platform::ScreenRow(row); }

std::string ToolkitTest::Text(int column, int row, int length) {
    // Columns count from 1, string positions from 0: Text(3, 1, 2) gives bytes 2 and 3 of the top
    // row.
    return Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

std::uint8_t ToolkitTest::AttributeAt(int column, int row) { return platform::ReadCell(column - 1, row - 1).Attribute; }

std::uint8_t ToolkitTest::CharacterAt(int column, int row) { return platform::ReadCell(column - 1, row - 1).Character; }

}  // namespace testing_support
