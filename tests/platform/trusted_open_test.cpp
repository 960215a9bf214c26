#include "platform/trusted_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_file.h"
#include "platform/file_replacement.h"
#include "platform/text_file.h"
#include "support/child_process.h"
#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::Nobody;
using testing_support::ScratchDirectory;

class TrustedOpenTest : public ::testing::Test {
protected:
    ScratchDirectory dir;
};

// Every way a file is opened by name, each giving a DOS error number.
const struct {
    const char* description;
    std::function<int(const std::string&)> open;
} Openers[] = {
    {"record file", [](const std::string& path) { return DosFile().OpenReadWrite(path); }},
    {"text file read", [](const std::string& path) { return TextReader().Open(path); }},
    {"whole file replaced", [](const std::string& path) { return ReplaceWholeFile(path, "overwritten\r\n"); }},
};

// The game's user plants a link to one of root's files: root's SparkEd
// must neither read through it nor write through it.
TEST_F(TrustedOpenTest, ALinkOfAnotherUserIsNotFollowed) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    dir.Write("shadow", "root:secret\n", 0600);
    std::filesystem::create_symlink(dir / "shadow", dir / "planted");
    ASSERT_EQ(::lchown((dir / "planted").c_str(), Nobody, Nobody), 0);
    // A root link that leads to the planted one is refused at the planted one.
    std::filesystem::create_symlink(dir / "planted", dir / "chain");
    for (const auto& opener : Openers) {
        for (const char* name : {"planted", "chain"}) {
            SCOPED_TRACE(std::string(opener.description) + " through " + name);
            EXPECT_EQ(opener.open(dir / name), DosAccessDenied);
            EXPECT_EQ(dir.Read("shadow"), "root:secret\n");
            EXPECT_TRUE(std::filesystem::is_symlink(dir / name));
        }
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"chain", "planted", "shadow"}));
}

TEST_F(TrustedOpenTest, LinksOfRootOrOfTheUserItselfAreFollowed) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to switch users";
    ::chmod(dir.Path().c_str(), 0777);
    std::filesystem::create_directory(dir / "game");
    dir.Write("game/real.txt", "text\r\n", 0666);
    std::filesystem::create_symlink("game/real.txt", dir / "relative");
    std::filesystem::create_symlink(dir / "game/real.txt", dir / "own");
    ASSERT_EQ(::lchown((dir / "own").c_str(), Nobody, Nobody), 0);
    for (const auto& opener : Openers) {
        SCOPED_TRACE(opener.description);
        EXPECT_EQ(opener.open(dir / "relative"), DosOk);
        EXPECT_EQ(testing_support::RunAsNobody([&] { return opener.open(dir / "own"); }), DosOk);
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "relative"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "own"));
    }
    EXPECT_EQ(dir.Read("game/real.txt"), "overwritten\r\n");
}

TEST_F(TrustedOpenTest, ALoopOfLinksEndsAsAPathNotFound) {
    std::filesystem::create_symlink(dir / "b", dir / "a");
    std::filesystem::create_symlink(dir / "a", dir / "b");
    for (const auto& opener : Openers) {
        EXPECT_EQ(opener.open(dir / "a"), DosPathNotFound) << opener.description;
    }
}

// /dev/fd/N names what descriptor N has open, which may have no name of its
// own: a pipe (bash's <(...)) is refused as every FIFO is, and a file removed
// after it was opened is still read.
TEST_F(TrustedOpenTest, ADescriptorsLinkLeadsToWhatItHasOpen) {
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    dir.Write("removed.txt", "What?\r\n");
    const int removed = ::open((dir / "removed.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(removed, 0);
    std::filesystem::remove(dir / "removed.txt");
    const std::string pipePath = "/dev/fd/" + std::to_string(pipeEnds[0]);
    const std::string removedPath = "/dev/fd/" + std::to_string(removed);

    EXPECT_EQ(TextReader().Open(pipePath), DosAccessDenied);
    TextReader reader;
    ASSERT_EQ(reader.Open(removedPath), DosOk);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), DosOk);
    EXPECT_EQ(line, "What?");
    EXPECT_EQ(TextReader().Open("/dev/fd/999"), DosFileNotFound);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::close(removed);
}

}  // namespace
}  // namespace platform
