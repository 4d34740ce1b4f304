// The platform's file helpers in the test's scratch directory: bounded reads, replacement
// through a temporary file, links never followed, and the environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using namespace pravik::platform;
using testing::HasSubstr;
using testing::StartsWith;

void Put(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Temporary files left in the working directory.
std::vector<std::string> LeftOvers()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".pravik-")) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

TEST(Files, WholeReadsAreBoundedAndRefuseWhatIsNoRegularFile)
{
    Put("five", "12345");
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::string content;
    std::string error;
    EXPECT_TRUE(ReadWholeFile("five", 5, &content, &error));
    EXPECT_EQ(content, "12345");

    struct Case {
        const char* path;
        std::uint64_t limit;
        const char* reason;
    };
    for (const Case& refused : {Case{"five", 4, "larger than 4 bytes"},
                                Case{"folder", kNoSizeLimit, "not a regular file"},
                                Case{"pipe", kNoSizeLimit, "not a regular file"},
                                Case{"absent", kNoSizeLimit, "cannot open"}}) {
        EXPECT_FALSE(ReadWholeFile(refused.path, refused.limit, &content, &error)) << refused.path;
        EXPECT_THAT(error, StartsWith(std::string(refused.path) + ": "));
        EXPECT_THAT(error, HasSubstr(refused.reason));
    }
}

TEST(Files, AWholeReadWithoutLinksRefusesALinkToARegularFile)
{
    Put("five", "12345");
    fs::create_symlink("five", "link");
    std::string content;
    std::string error;
    EXPECT_TRUE(ReadWholeFileRefusingLinks("five", 5, &content, &error));
    EXPECT_EQ(content, "12345");
    EXPECT_FALSE(ReadWholeFileRefusingLinks("link", kNoSizeLimit, &content, &error));
    EXPECT_EQ(error, "link: is a link");
    EXPECT_FALSE(ReadWholeFileRefusingLinks("five", 4, &content, &error));
    EXPECT_THAT(error, HasSubstr("larger than 4 bytes"));
}

TEST(Files, InputFileReadsInPiecesToTheEnd)
{
    Put("seven", "abcdefg");
    InputFile file;
    ASSERT_TRUE(file.Open("seven", kNoSizeLimit, nullptr));
    EXPECT_EQ(file.Size(), 7u);
    char piece[4];
    EXPECT_EQ(file.Read(piece), 4u);
    EXPECT_EQ(std::string(piece, 4), "abcd");
    EXPECT_EQ(file.Read(piece), 3u);
    EXPECT_EQ(file.Read(piece), 0u);
    EXPECT_FALSE(file.Failed());
}

TEST(Files, InputFileReadsWhatAFileGainedAfterItWasOpened)
{
    Put("growing", "ab");
    InputFile file;
    ASSERT_TRUE(file.Open("growing", kNoSizeLimit, nullptr));
    std::ofstream("growing", std::ios::binary | std::ios::app) << "cdefgh";
    char piece[4];
    EXPECT_EQ(file.Read(piece), 4u);
    EXPECT_EQ(std::string(piece, 4), "abcd");
    EXPECT_EQ(file.Read(piece), 4u);
    EXPECT_EQ(std::string(piece, 4), "efgh");
    EXPECT_EQ(file.Read(piece), 0u);
}

TEST(Files, EveryPathToOneFileGivesItsIdentity)
{
    Put("one", "1");
    Put("two", "2");
    fs::create_symlink("one", "link");
    const auto identity = [](const char* path) {
        InputFile file;
        EXPECT_TRUE(file.Open(path, kNoSizeLimit, nullptr)) << path;
        return file.Identity();
    };
    EXPECT_EQ(identity("one"), identity("./link"));
    EXPECT_EQ(identity("one"), identity((fs::current_path() / "one").c_str()));
    EXPECT_FALSE(identity("one") == identity("two"));
}

TEST(Files, ReplacementLeavesTheOldContentUntilCommittedAndKeepsPermissions)
{
    Put("dump.bin", "old");
    ASSERT_EQ(chmod("dump.bin", 0640), 0);
    {
        ReplacementFile dropped;
        ASSERT_TRUE(dropped.Open("dump.bin", nullptr));
        dropped.Write("never committed");
    }
    std::string content;
    ASSERT_TRUE(ReadWholeFile("dump.bin", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "old");
    EXPECT_THAT(LeftOvers(), testing::IsEmpty());

    ASSERT_TRUE(WriteWholeFile("dump.bin", "new content", nullptr));
    ASSERT_TRUE(ReadWholeFile("dump.bin", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "new content");
    EXPECT_EQ(fs::status("dump.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_THAT(LeftOvers(), testing::IsEmpty());
}

// A child that has written part of a replacement and waits to be killed; its pid once it has.
pid_t WriterKilledPartWay()
{
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        ReplacementFile file;
        const bool opened = file.Open("dump.bin", nullptr) && file.Write(std::string(4096, 'x'));
        const char answer = opened ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char answer = '0';
    const bool wrote = read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return wrote ? child : -1;
}

TEST(Files, AWriterKilledPartWayLeavesNothingBehind)
{
    Put("dump.bin", "old");
    const pid_t writer = WriterKilledPartWay();
    ASSERT_GT(writer, 0);
    EXPECT_THAT(LeftOvers(), testing::IsEmpty());
    std::string content;
    ASSERT_TRUE(ReadWholeFile("dump.bin", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "old");

    // A temporary file of the ended writer, as a file system without unnamed files keeps it,
    // goes with the next replacement; one of a running process stays.
    const std::string stale = ".pravik-" + std::to_string(writer) + "-0.tmp";
    const std::string running = ".pravik-" + std::to_string(getppid()) + "-0.tmp";
    Put(stale, std::string(4096, 'x'));
    Put(running, "in use");
    ASSERT_TRUE(WriteWholeFile("dump.bin", "new", nullptr));
    EXPECT_THAT(LeftOvers(), testing::ElementsAre(running));
}

TEST(Files, LinksAreReplacedOrRefusedNeverFollowed)
{
    Put("precious", "keep me");
    fs::create_symlink("precious", "link.bin");
    fs::create_symlink("precious", "link.log");
    ASSERT_TRUE(WriteWholeFile("link.bin", "dump", nullptr));
    std::string error;
    EXPECT_FALSE(AppendToFile("link.log", "line\n", &error));
    EXPECT_THAT(error, HasSubstr("cannot open for appending"));

    std::string content;
    ASSERT_TRUE(ReadWholeFile("precious", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "keep me");
    EXPECT_FALSE(fs::is_symlink("link.bin"));
    ASSERT_TRUE(ReadWholeFile("link.bin", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "dump");
}

TEST(Files, WritesFailCleanlyWhereNoFileCanBe)
{
    fs::create_directory("folder");
    std::string error;
    EXPECT_FALSE(WriteWholeFile("folder", "x", &error));
    EXPECT_EQ(error, "folder: is a directory");
    EXPECT_FALSE(WriteWholeFile("no/such/dir/file", "x", &error));
    EXPECT_THAT(error, StartsWith("no/such/dir/file: cannot create a file beside it: "));
    EXPECT_TRUE(fs::is_directory("folder"));
}

TEST(Files, AppendsAddToTheEnd)
{
    ASSERT_TRUE(AppendToFile("log", "one\n", nullptr));
    AppendFile file;
    ASSERT_TRUE(file.Open("log", nullptr));
    EXPECT_TRUE(file.Append("two\n"));
    file.Close();
    EXPECT_FALSE(file.Append("closed\n"));
    std::string content;
    ASSERT_TRUE(ReadWholeFile("log", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "one\ntwo\n");
}

// One holder at a time, even in one process; a link or a file that cannot be made is refused.
TEST(Files, FileLockHasOneHolder)
{
    FileLock first;
    std::string error;
    ASSERT_TRUE(first.Acquire("state.lock", &error)) << error;
    EXPECT_TRUE(first.IsHeld());
    FileLock second;
    EXPECT_FALSE(second.Acquire("state.lock", &error));
    EXPECT_EQ(error, "state.lock: in use by another process");
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_TRUE(second.Acquire("state.lock", &error)) << error;

    fs::create_symlink("state.lock", "link.lock");
    FileLock linked;
    EXPECT_FALSE(linked.Acquire("link.lock", &error));
    EXPECT_THAT(error, StartsWith("link.lock: cannot open the lock file: "));
    EXPECT_FALSE(linked.Acquire("no/such/dir.lock", &error));
    EXPECT_THAT(error, StartsWith("no/such/dir.lock: cannot open the lock file: "));
}

TEST(Files, MakeDirectoriesCreatesTheMissingOnes)
{
    std::string error;
    ASSERT_TRUE(MakeDirectories("one/two/three", &error)) << error;
    EXPECT_TRUE(fs::is_directory("one/two/three"));
    EXPECT_EQ(fs::status("one/two").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(MakeDirectories(WorkingDirectory() + "one/two", &error))
        << "existing ones are kept";
    Put("one/file", "");
    EXPECT_FALSE(MakeDirectories("one/file/four", &error));
    EXPECT_THAT(error, StartsWith("one/file/four: cannot create the directory: "));
    EXPECT_FALSE(MakeDirectories("one/file", &error));
    EXPECT_EQ(error, "one/file: not a directory");
}

TEST(Files, OutputFilesStartEmptyBufferTheirWritesAndRefuseLinks)
{
    Put("old.log", "an older and longer content");
    OutputFile file;
    ASSERT_TRUE(file.Open("old.log", nullptr));
    EXPECT_TRUE(file.Write("new"));
    EXPECT_EQ(file.Position(), 3u);
    std::string content = "untouched";
    ASSERT_TRUE(ReadWholeFile("old.log", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "") << "truncated at the open, the write still in the buffer";
    EXPECT_TRUE(file.Flush());
    ASSERT_TRUE(ReadWholeFile("old.log", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "new");
    const std::string large(200 * 1024, 'x');
    EXPECT_TRUE(file.Write(large));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Write("closed"));
    ASSERT_TRUE(ReadWholeFile("old.log", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "new" + large);

    Put("precious", "keep me");
    fs::create_symlink("precious", "link.log");
    std::string error;
    EXPECT_FALSE(file.Open("link.log", &error));
    EXPECT_THAT(error, StartsWith("link.log: cannot open for writing: "));
    ASSERT_TRUE(ReadWholeFile("precious", kNoSizeLimit, &content, nullptr));
    EXPECT_EQ(content, "keep me");
}

TEST(Files, AnOutputFileThatCannotBeWrittenStaysFailed)
{
    pravik::test::LimitFileSizes(4);
    OutputFile file;
    ASSERT_TRUE(file.Open("full.out", nullptr));
    EXPECT_TRUE(file.Write("buffered"));
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Close());
}

TEST(Files, ALockFileThatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(mkfifo("pipe.lock", 0666), 0);
    fs::create_directory("folder.lock");
    for (const std::string path : {"pipe.lock", "folder.lock"}) {
        FileLock lock;
        std::string error;
        EXPECT_FALSE(lock.Acquire(path, &error)) << path;
        EXPECT_THAT(error, StartsWith(path + ": ")) << path;
        EXPECT_FALSE(lock.IsHeld());
    }
}

TEST(Files, PathsDirectoriesAndTheEnvironment)
{
    fs::create_directory("folder");
    Put("folder/file", "");
    const std::string here = WorkingDirectory();
    EXPECT_EQ(here, fs::current_path().string() + "/");
    EXPECT_EQ(CanonicalPath("folder/../folder/file"), here + "folder/file");
    EXPECT_EQ(CanonicalPath("absent"), "");
    EXPECT_TRUE(IsRegularFile("folder/file"));
    EXPECT_FALSE(IsRegularFile("folder"));

    ASSERT_EQ(setenv("PRAVIK_FILES_TEST", "value", 1), 0);
    EXPECT_EQ(Environment("PRAVIK_FILES_TEST"), "value");
    ASSERT_EQ(unsetenv("PRAVIK_FILES_TEST"), 0);
    EXPECT_EQ(Environment("PRAVIK_FILES_TEST"), std::nullopt);
    ASSERT_EQ(setenv("XDG_CACHE_HOME", "/tmp/cache", 1), 0);
    EXPECT_EQ(UserCacheDirectory(), "/tmp/cache/");
    ASSERT_EQ(unsetenv("XDG_CACHE_HOME"), 0);
    ASSERT_EQ(setenv("HOME", "/home/user", 1), 0);
    EXPECT_EQ(UserCacheDirectory(), "/home/user/.cache/");
    EXPECT_GE(PageSize(), 4096u);
}

}  // namespace
