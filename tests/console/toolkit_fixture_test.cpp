// The screen tests' fixture itself: a script step that never ran fails the
// test, and each Run starts from the steps given for it alone.
#include <gtest/gtest-spi.h>

#include "console/key_reader.h"
#include "support/toolkit_fixture.h"

namespace {

class ToolkitFixtureTest : public testing_support::ToolkitTest {
public:
    // The failure-catching macros reach no members, only public ones through this.
    static inline ToolkitFixtureTest* current = nullptr;
    void RunCode(const std::function<void()>& code) { Run(code); }
    void EndTest() { TearDown(); }

protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        current = this;
    }
};

TEST_F(ToolkitFixtureTest, StepsLeftAfterARunFailItNamingThem) {
    script.Keys("a").Keys("b").Check([] {});
    EXPECT_NONFATAL_FAILURE(current->RunCode([] { console::ReadKeyIdle(); }), "keys 'b'\ncheck\n");
    EXPECT_TRUE(script.ScriptDone()) << "the next case starts from an empty script";

    bool checked = false;
    script.Check([&] { checked = true; }).Keys("c");
    Run([] { EXPECT_EQ(console::ReadKeyIdle(), 'c'); });
    EXPECT_TRUE(checked);
}

TEST_F(ToolkitFixtureTest, AScriptThatRunsOutFailsTheRun) {
    script.Keys("a");
    EXPECT_NONFATAL_FAILURE(current->RunCode([] {
        console::ReadKeyIdle();
        console::ReadKeyIdle();
    }),
                            "the script ran out");
}

TEST_F(ToolkitFixtureTest, StepsNeverRunFailTheTestAtItsEnd) {
    script.Key(27).Extended(59).Seconds(1);
    EXPECT_NONFATAL_FAILURE(current->EndTest(), "left unrun when the test ended:\nkeys 27\nextended key 59\none second\n");
    SetUp();
}

}  // namespace
