// Tests of the program shell: the toolkit fixture with the three screens of
// the main menu replaced by recorders, and helpers for the data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/main_menu.h"
#include "shell/shutdown.h"
#include "support/toolkit_fixture.h"

namespace shell_testing {

// Which screens the menu opened, in order, and what to do when one opens.
inline std::vector<std::string> ScreensRun;
inline std::function<void()> OnScreen;

inline void Record(const char* name) {
    ScreensRun.push_back(name);
    if (OnScreen) OnScreen();
}

class ShellTest : public testing_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        savedActions_ = shell::MainMenuActions;
        shell::MainMenuActions = {[] { Record("questions"); }, [] { Record("players"); },
                                  [] { Record("configuration"); }};
        ScreensRun.clear();
        OnScreen = nullptr;
    }

    void TearDown() override {
        shell::CloseDataFiles();
        shell::MainMenuActions = savedActions_;
        OnScreen = nullptr;
        ToolkitTest::TearDown();
    }

    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

private:
    shell::MainMenuScreens savedActions_{};
};

}  // namespace shell_testing
