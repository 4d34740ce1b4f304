// The static memory pool: first-fit blocks in one of four buffers, and its save file, which
// only a file this process wrote restores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pravik/powerstate/host/pool_save_file.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::powerstate::AddPieceToChecksum;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The tests allocate from a pool's fixed buffer, save it to a file and try to restore both the
// genuine file and altered ones. A file holds the buffer's address in 8 bytes, a 4-byte field, the
// whole buffer, another 4-byte field, 12 bytes for each block and a 4-byte checksum, hence 20 +
// kSize + 12 * blocks bytes. The helpers rebuild that checksum, so a test can alter a file with or
// without a matching sum. Restore must either bring back buffer and blocks together or change
// neither.
constexpr std::uint32_t kSize = CStaticMemoryPoolManager::kBufferSize;

std::vector<std::uint8_t> FileBytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes, mode_t mode)
{
    // Removing the old entry first makes a new file; writing straight to the name would follow a
    // link or keep the old file's mode.
    std::filesystem::remove(name);
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The mode is set explicitly because the one a new file gets depends on the process's umask.
    chmod(name.c_str(), mode);
}

std::uint32_t Checksum(const std::vector<std::uint8_t>& file)
{
    std::uint32_t sum = 0;
    const std::span<const std::uint8_t> bytes(file);
    // The number of blocks follows from the length: with two blocks, (20 + kSize + 24 - 20 -
    // kSize) / 12 is 2. A file shorter than 20 + kSize would wrap this unsigned subtraction, so
    // only complete files may be passed.
    const std::size_t count = (file.size() - 20 - kSize) / 12;
    sum = AddPieceToChecksum(sum, bytes.subspan(0, 8));
    sum = AddPieceToChecksum(sum, bytes.subspan(8, 4));
    sum = AddPieceToChecksum(sum, bytes.subspan(12, kSize));
    sum = AddPieceToChecksum(sum, bytes.subspan(12 + kSize, 4));
    // Records start at 16 + kSize, and each adds its 8-byte address and its 4-byte part
    // separately. The last four bytes of the file stay out, since they hold the sum itself.
    for (std::size_t i = 0; i < count; ++i) {
        sum = AddPieceToChecksum(sum, bytes.subspan(16 + kSize + 12 * i, 8));
        sum = AddPieceToChecksum(sum, bytes.subspan(24 + kSize + 12 * i, 4));
    }
    return sum;
}

void PutChecksum(std::vector<std::uint8_t>& file)
{
    const std::uint32_t sum = Checksum(file);
    std::memcpy(file.data() + file.size() - 4, &sum, 4);
}

class StaticMemoryPool : public PowerStateDevice {
protected:
    void SetUp() override
    {
        StartDevice();
        pool = CStaticMemoryPoolManager::Instance(1, 0);
        ASSERT_NE(pool, nullptr);
    }
    std::uint8_t* Base() { return static_cast<std::uint8_t*>(pool->GetBufferAddress()); }
    void* Take(std::uint32_t size)
    {
        void* block = nullptr;
        EXPECT_TRUE(pool->Allocate(size, &block)) << size;
        return block;
    }
    // A used pool with its file saved: the instance block and one more.
    std::vector<std::uint8_t> SaveUsedPool()
    {
        // The first block fills bytes 0 to 303 of the buffer and the second starts at 304, so the
        // saved file has two records and the used part ends at 404.
        void* block = nullptr;
        EXPECT_TRUE(pool->ResetAndAllocate(304, &block));
        std::memset(block, 0x5A, 304);
        Take(100);
        EXPECT_TRUE(pool->Save());
        return FileBytes("PERS0100.MEM");
    }

    CStaticMemoryPoolManager* pool = nullptr;
};

TEST_F(StaticMemoryPool, FirstFitTakesTheFirstGapLargeEnoughAndTheWholeBufferAtMost)
{
    void* block = nullptr;
    EXPECT_FALSE(pool->Allocate(kSize + 1, &block));
    EXPECT_EQ(Take(kSize), Base());
    EXPECT_TRUE(pool->Release(Base()));

    std::uint8_t* first = static_cast<std::uint8_t*>(Take(100));
    std::uint8_t* second = static_cast<std::uint8_t*>(Take(100));
    EXPECT_EQ(first, Base());
    EXPECT_GE(second, first + 100);
    EXPECT_TRUE(pool->Release(first));
    // Blocks start on multiples of 16, so the second block lies at 112. The 50 bytes taken here
    // leave only 64 to 112 free before it, 48 bytes, which is why the 60-byte request goes behind
    // the second block.
    EXPECT_EQ(Take(50), Base());
    // Not the gap left before the second block.
    EXPECT_GE(static_cast<std::uint8_t*>(Take(60)), second + 100);
    // A release of an address inside a block changes nothing.
    EXPECT_FALSE(pool->Release(second + 1));
    // The two counted releases are the whole-buffer block and the first 100-byte block; the
    // refused one is not counted.
    pool->DumpState();
    EXPECT_THAT(LogLines("total frees"),
                ElementsAre("(Debug) CStaticMemoryPoolManager - total frees  = 2"));
}

TEST_F(StaticMemoryPool, ResetForgetsEveryBlockAndPutsTheNextAfterTheNewOne)
{
    Take(1000);
    Take(2000);
    void* block = nullptr;
    ASSERT_TRUE(pool->ResetAndAllocate(304, &block));
    EXPECT_EQ(block, Base());
    // 304 is a multiple of 16, so the next block follows without a gap, and the 3000 bytes taken
    // before the reset no longer count.
    EXPECT_EQ(Take(8), Base() + 304);
    EXPECT_FALSE(pool->ResetAndAllocate(kSize + 1, &block));
}

TEST_F(StaticMemoryPool, DevicesGetBuffersInTheOrderTheyAskAndAFifthNone)
{
    // Device 1:0.0 asked first in SetUp; bus 3 and bus 2 follow.
    CStaticMemoryPoolManager* three = CStaticMemoryPoolManager::Instance(3, 0);
    CStaticMemoryPoolManager* two = CStaticMemoryPoolManager::Instance(2, 0x08);
    ASSERT_NE(three, nullptr);
    ASSERT_NE(two, nullptr);
    // Buffers go by order of request and not by bus number: bus 3 gets the second one and bus 2
    // the third.
    EXPECT_EQ(static_cast<std::uint8_t*>(three->GetBufferAddress()), Base() + kSize);
    EXPECT_EQ(static_cast<std::uint8_t*>(two->GetBufferAddress()), Base() + 2 * kSize);
    // Asking again for a known device returns its manager and uses up no further buffer.
    EXPECT_EQ(CStaticMemoryPoolManager::Instance(3, 0), three);
    EXPECT_EQ(two->FileName(), "PERS0208.MEM");
    EXPECT_NE(CStaticMemoryPoolManager::Instance(4, 0), nullptr);
    EXPECT_EQ(CStaticMemoryPoolManager::Instance(5, 0), nullptr);
    EXPECT_THAT(LogLines("FATAL ERROR"),
                ElementsAre("(Error) FATAL ERROR: CStaticMemoryPoolManager::Instance() for file : "
                            "PERS0500.MEM, instantiation of CStaticMemoryPoolManager failed!!"));
}

TEST_F(StaticMemoryPool, ChecksumAddsWholeWordsThenSignedBytes)
{
    const std::uint8_t piece[] = {0x01, 0x00, 0x00, 0x00, 0xFF, 0x7F};
    // The first four bytes are one little-endian word, 1. The remaining two are added singly as
    // signed values, 0xFF as -1 and 0x7F as 127, so the sum is 1 - 1 + 127.
    EXPECT_EQ(AddPieceToChecksum(0, piece), 127u);
}

TEST_F(StaticMemoryPool, SavesOnlyAUsedUnblockedPoolAndRestoresItsOwnFile)
{
    EXPECT_FALSE(pool->Save());
    EXPECT_FALSE(std::filesystem::exists("PERS0100.MEM"));

    const std::vector<std::uint8_t> file = SaveUsedPool();
    ASSERT_EQ(file.size(), 20u + kSize + 12u * 2);
    struct stat status {};
    ASSERT_EQ(stat("PERS0100.MEM", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::uint64_t address = 0;
    std::memcpy(&address, file.data(), 8);
    // The address ties the file to a buffer at the same place in memory; the records hold block
    // addresses as well.
    EXPECT_EQ(address, reinterpret_cast<std::uintptr_t>(Base()));
    std::uint32_t stored = 0;
    std::memcpy(&stored, file.data() + file.size() - 4, 4);
    EXPECT_EQ(stored, Checksum(file));

    // The buffer and the records come back as saved.
    std::memset(Base(), 0, 304);
    void* block = nullptr;
    // This leaves the pool with a single small block, so the next one would start at 16. Getting
    // 416 after the restore shows that the records came back along with the bytes.
    pool->ResetAndAllocate(8, &block);
    ASSERT_TRUE(pool->Restore());
    EXPECT_EQ(Base()[303], 0x5A);
    // Blocks start on 16-byte boundaries: the next one follows the 100-byte block at 304.
    EXPECT_EQ(Take(8), Base() + 416);

    pool->BlockSave();
    EXPECT_FALSE(pool->Save());
}

// Each file is refused with an Error line, and the pool keeps its buffer and its blocks.
TEST_F(StaticMemoryPool, RefusesEveryFileItDidNotWriteAndStaysAsItWas)
{
    const std::vector<std::uint8_t> saved = SaveUsedPool();
    std::vector<std::uint8_t> changed = saved;
    changed[12 + 20] ^= 0x01;
    // This copy gets a valid checksum, so a matching sum alone does not make a file acceptable.
    std::vector<std::uint8_t> planted = saved;
    planted[12 + 400] = 0xCC;  // a buffer byte, the checksum made anew
    PutChecksum(planted);
    std::vector<std::uint8_t> elsewhere = saved;
    // Byte 7 is the top byte of the stored buffer address. The checksum is not made anew, yet the
    // expected message is about the base pointer.
    elsewhere[7] ^= 0x10;
    std::vector<std::uint8_t> outside = saved;
    // This is the fifth byte of the second record's address, so the flip moves the block by at
    // least 4 GiB. With the checksum renewed, the refusal has to come from the check of the
    // records.
    outside[16 + kSize + 12 + 4] ^= 0xFF;  // the second block starts far from the buffer
    PutChecksum(outside);
    const std::vector<std::uint8_t> truncated(saved.begin(), saved.end() - 1);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        mode_t mode;
        const char* line;
    };
    const Case cases[] = {
        {"one byte changed", changed, 0600, "checksum failure, expected = 0x"},
        {"planted", planted, 0600, "refused: not the file this process saved"},
        {"other base", elsewhere, 0600, "base pointer stored inconsistent  = 0x"},
        {"records outside", outside, 0600, "refused: record 1 is no block of the buffer"},
        {"truncated", truncated, 0600, "refused: the file's length does not match its 2 records"},
        {"group-writable", saved, 0620, "refused: PERS0100.MEM: writable by group or others"},
    };
    // Written after the save, this mark is in none of the files, so it survives only if a refused
    // restore leaves the buffer alone.
    Base()[1000] = 0x77;
    for (const Case& c : cases) {
        WriteBytes("PERS0100.MEM", c.bytes, c.mode);
        EXPECT_FALSE(pool->Restore()) << c.what;
        EXPECT_THAT(LogLines("(Error) CStaticMemoryPoolManager::Restore()"),
                    testing::Contains(HasSubstr(c.line)))
            << c.what;
        EXPECT_EQ(Base()[1000], 0x77) << c.what;
        // The file's header takes 12 bytes, so file byte 32 is buffer byte 20, the very one
        // flipped in the first case. It must still have its saved value.
        EXPECT_EQ(Base()[12 + 20 - 12], saved[12 + 20]) << c.what;
    }
    // The blocks are those of before: the next block still follows the second.
    EXPECT_GE(static_cast<std::uint8_t*>(Take(8)), Base() + 404);

    std::filesystem::remove("PERS0100.MEM");
    std::filesystem::create_symlink("elsewhere.MEM", "PERS0100.MEM");
    // The link's target gets the genuine bytes and an accepted mode, so the link itself is the
    // only reason left to refuse.
    WriteBytes("elsewhere.MEM", saved, 0600);
    EXPECT_FALSE(pool->Restore());
    EXPECT_THAT(LogLines("is a link"), testing::SizeIs(1));
}

TEST_F(StaticMemoryPool, ASaveThatCannotBeWrittenFailsAndADeletedSaveIsForgotten)
{
    const std::vector<std::uint8_t> saved = SaveUsedPool();
    EXPECT_TRUE(pool->DeleteSaveFile());
    EXPECT_FALSE(std::filesystem::exists("PERS0100.MEM"));
    // Deleting succeeds as well when there is no file left.
    EXPECT_TRUE(pool->DeleteSaveFile());
    // The same bytes put back are no longer a file this pool saved.
    WriteBytes("PERS0100.MEM", saved, 0600);
    EXPECT_FALSE(pool->Restore());
    EXPECT_THAT(LogLines("not the file this process saved"), testing::SizeIs(1));

    std::filesystem::remove("PERS0100.MEM");
    // A directory under the file's name keeps the save from being written, whatever rights the
    // process has.
    std::filesystem::create_directory("PERS0100.MEM");
    EXPECT_FALSE(pool->Save());
    EXPECT_THAT(LogLines("CStaticMemoryPoolManager::Save() - "),
                ElementsAre(HasSubstr("PERS0100.MEM: is a directory")));
}

}  // namespace
