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
#include "support/hard_links.h"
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

// The game's directory, which the game's user owns and writes.
std::string MakeGameDirectory(const ScratchDirectory& dir) {
    std::filesystem::create_directory(dir / "game");
    EXPECT_EQ(::chown((dir / "game").c_str(), Nobody, Nobody), 0);
    return dir / "game";
}

// With protected_hardlinks off, the game's user gives one of root's files a
// second name in the game's directory, which root's SparkEd opens by name.
TEST_F(TrustedOpenTest, ASecondNameOfAnotherUsersFileIsRefused) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const std::string game = MakeGameDirectory(dir);
    dir.Write("shadow", "root:secret\n", 0600);
    ASSERT_EQ(testing_support::LinkAsNobody(dir / "shadow", game + "/planted"), 0);
    for (const auto& opener : Openers) {
        SCOPED_TRACE(opener.description);
        EXPECT_EQ(opener.open(game + "/planted"), DosAccessDenied);
        EXPECT_EQ(dir.Read("shadow"), "root:secret\n");
    }
    EXPECT_EQ(std::filesystem::hard_link_count(dir / "shadow"), 2u);
    EXPECT_EQ(dir.Read("game/planted"), "root:secret\n");
}

// A file with two names that belongs to the directory's owner is that
// owner's to name as it likes: the game's user's own, in the game's
// directory, and root's own, in root's.
TEST_F(TrustedOpenTest, ASecondNameOfTheDirectoryOwnersFileIsOpened) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const std::string game = MakeGameDirectory(dir);
    dir.Write("game/Question.Txt", "game's\r\n", 0666);
    ASSERT_EQ(::chown((game + "/Question.Txt").c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(testing_support::LinkAsNobody(game + "/Question.Txt", game + "/copy.txt"), 0);
    dir.Write("root.txt", "root's\r\n");
    std::filesystem::create_hard_link(dir / "root.txt", dir / "second.txt");
    for (const auto& opener : Openers) {
        SCOPED_TRACE(opener.description);
        EXPECT_EQ(opener.open(game + "/copy.txt"), DosOk);
        EXPECT_EQ(opener.open(dir / "second.txt"), DosOk);
    }
    EXPECT_EQ(testing_support::RunAsNobody([&] { return Openers[0].open(game + "/copy.txt"); }), DosOk);
}

// A second name of root's link (/etc/localtime and the like) is the game's
// user's link: the owner of the link's inode says nothing of who named it.
TEST_F(TrustedOpenTest, ASecondNameOfALinkIsNotFollowed) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const std::string game = MakeGameDirectory(dir);
    dir.Write("shadow", "root:secret\n", 0600);
    std::filesystem::create_symlink(dir / "shadow", dir / "roots-link");
    ASSERT_EQ(testing_support::LinkAsNobody(dir / "roots-link", game + "/Question.Txt"), 0);
    ASSERT_TRUE(std::filesystem::is_symlink(game + "/Question.Txt"));
    for (const auto& opener : Openers) {
        SCOPED_TRACE(opener.description);
        EXPECT_EQ(opener.open(game + "/Question.Txt"), DosAccessDenied);
        EXPECT_EQ(dir.Read("shadow"), "root:secret\n");
        EXPECT_TRUE(std::filesystem::is_symlink(game + "/Question.Txt"));
    }
}

// texts -> a directory of root's, planted by the game's user: no file in
// root's directory is read, replaced or made through it.
TEST_F(TrustedOpenTest, ADirectoryLinkOfAnotherUserInThePathIsNotFollowed) {
    if (!testing_support::CanBecomeNobody()) GTEST_SKIP() << "needs root to own files";
    const std::string game = MakeGameDirectory(dir);
    std::filesystem::create_directory(dir / "private");
    ::chmod((dir / "private").c_str(), 0700);
    dir.Write("private/Question.Txt", "root's\r\n", 0600);
    std::filesystem::create_symlink(dir / "private", game + "/texts");
    ASSERT_EQ(::lchown((game + "/texts").c_str(), Nobody, Nobody), 0);
    // Also behind a link of root's own, and with the planted one in the middle.
    std::filesystem::create_symlink(game + "/texts", dir / "roots");
    for (const auto& opener : Openers) {
        for (const std::string& path : {game + "/texts/Question.Txt", game + "/texts/new.txt",
                                        dir / "roots/Question.Txt", game + "/texts/../private/Question.Txt"}) {
            SCOPED_TRACE(std::string(opener.description) + " of " + path);
            const int error = opener.open(path);
            EXPECT_TRUE(error == DosAccessDenied || error == DosPathNotFound) << error;
        }
    }
    EXPECT_EQ(dir.Read("private/Question.Txt"), "root's\r\n");
    EXPECT_EQ(std::vector<std::string>{"Question.Txt"},
              [&] {
                  std::vector<std::string> names;
                  for (const auto& entry : std::filesystem::directory_iterator(dir / "private")) {
                      names.push_back(entry.path().filename());
                  }
                  return names;
              }());
}

// Root's own links, in any part of the path, are followed as before, and
// the file is replaced where the link led.
TEST_F(TrustedOpenTest, RootsOwnDirectoryLinksAreFollowed) {
    std::filesystem::create_directories(dir / "board/texts");
    dir.Write("board/texts/Question.Txt", "old\r\n");
    std::filesystem::create_symlink(dir / "board", dir / "current");
    std::filesystem::create_symlink("current/texts", dir / "texts");
    EXPECT_EQ(ReplaceWholeFile(dir / "texts/Question.Txt", "new\r\n"), DosOk);
    EXPECT_EQ(dir.Read("board/texts/Question.Txt"), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "texts"));
    EXPECT_EQ(ReplaceWholeFile(dir / "texts/new.txt", "made\r\n"), DosOk);
    EXPECT_EQ(dir.Read("board/texts/new.txt"), "made\r\n");
    EXPECT_EQ(ReplaceWholeFile(dir / "missing/new.txt", "made\r\n"), DosPathNotFound);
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
