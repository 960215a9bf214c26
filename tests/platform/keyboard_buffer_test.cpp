/*
 * Drives the platform's key buffer through a virtual backend: tests queue keys on the backend,
 * IdleWait moves them into the buffer, and KeyPressed and ReadKey take them out again. What
 * matters is the full buffer, which drops new keys instead of overwriting old ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/virtual_backend.h"

namespace {

class KeyboardBufferTest : public ::testing::Test {
protected:
    // The platform holds a pointer to this member, so TearDown uninstalls it before the fixture is
    // destroyed.
    void SetUp() override { platform::InstallBackend(&backend); }
    void TearDown() override { platform::InstallBackend(nullptr); }

    std::string TakeAll() {
        std::string codes;
        while (platform::KeyPressed()) codes.push_back(static_cast<char>(platform::ReadKey()));
        return codes;
    }

    platform::VirtualBackend backend;
};

std::string Sequence(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

TEST_F(KeyboardBufferTest, ABurstLargerThanTheBufferKeepsItsFirstKeysInOrder) {
    const std::string burst = Sequence(platform::KeyBufferCodes + 100);
    backend.TypeAhead(burst).TypeAhead("z");
    platform::IdleWait();
    EXPECT_EQ(backend.KeyBuffer.size(), platform::KeyBufferCodes);
    platform::IdleWait();
    EXPECT_EQ(TakeAll(), burst.substr(0, platform::KeyBufferCodes)) << "nothing wraps over the first keys";
    backend.Key('k');
    platform::IdleWait();
    // Neither the 100 surplus keys nor the z turn up here: they were dropped, not kept waiting.
    EXPECT_EQ(TakeAll(), "k") << "once there is room again, keys are taken";
}

TEST_F(KeyboardBufferTest, AnExtendedKeyThatDoesNotFitWholeIsDropped) {
    backend.TypeAhead(Sequence(platform::KeyBufferCodes - 1)).Extended(platform::ScanIns);
    platform::IdleWait();
    platform::IdleWait();
    EXPECT_EQ(backend.KeyBuffer.size(), platform::KeyBufferCodes - 1) << "no half key at the end";
    EXPECT_FALSE(platform::InsertToggleOn()) << "a dropped Ins toggles nothing";
}

TEST_F(KeyboardBufferTest, HoldsTwoHundredFiftySixExtendedKeys) {
    for (int i = 0; i < 256; ++i) backend.Extended(platform::ScanDown);
    for (int i = 0; i < 256; ++i) platform::IdleWait();
    // An extended key takes two codes, so 256 of them make 512.
    EXPECT_EQ(backend.KeyBuffer.size(), 512u);
}

}  // namespace
