// A test of the screens: a fresh 80 x 25 screen, the toolkit at its start
// values, the virtual backend installed and an empty temporary working
// directory for the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/virtual_backend.h"

namespace testing_support {

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program code, which must use up the script: a script that runs
    // out and steps left unrun are failures that show the screen. Steps left
    // unrun are dropped, so that the next Run (the next case of a table)
    // starts from an empty script. Steps still unrun when the test ends fail it.
    void Run(const std::function<void()>& code);

    // Row 1..25 as 80 code page 437 bytes, or the part of it from column, length cells.
    static std::string Row(int row);
    static std::string Text(int column, int row, int length);
    static std::uint8_t AttributeAt(int column, int row);
    static std::uint8_t CharacterAt(int column, int row);

    platform::VirtualBackend script;
    std::filesystem::path directory;

private:
    void ExpectScriptUsedUp(const char* when);

    std::filesystem::path previousDirectory_;
};

}  // namespace testing_support
