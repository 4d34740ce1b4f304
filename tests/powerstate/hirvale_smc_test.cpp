// The Hirvale back end's SMC on the manager of a simulated device: an SMC with 0x40000 bytes of
// RAM behind 0x80/0x81 and the mailbox 0x94/0x95 with its argument in 0xA4. The byte copy and
// its limits, the firmware upload and its task, the header, the start and stop tasks, messages
// while the SMC does or does not run, halt and resume (the start's and the resume's waits give
// up after about 3 s of virtual time), the CAC soft registers and the mailbox's answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/virtual_clock.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/powerstate/hirvale_smc_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::SizeIs;

// The limit the tests pass to the copy and dword calls, and the sramEnd the tasks use unless a
// test lowers it.
constexpr std::uint32_t kRamEnd = HirvaleSmc_RamEnd;
// Written into the boot status word before the upload task runs, as the simulated RAM holds just
// what the driver or a test puts there.
constexpr std::uint32_t kBootDone = 0x80;

// SetUp starts a device, adds the SMC block to it and hooks the private data into the manager. The
// tests then drive the back end through the manager and look at the results from the other side,
// in the block's memory and its message log.
class HirvaleSmc : public DummyManager {
protected:
    void SetUp() override
    {
        StartInitialised(kVarrowAsicId, BaseImage());
        // The block is added to a device that already exists, so the manager's own start ran
        // without an SMC behind these registers.
        smc = &AddHirvaleSmc();
        saved = *Manager();
        data.sramEnd = kRamEnd;
        Manager()->pBackEndPrivateData = &data;
        // The lowest revision the upload task accepts; the test of that task changes it.
        Manager()->hwRevision = 20;
    }
    void TearDown() override
    {
        *Manager() = saved;
        DummyManager::TearDown();
    }

    // Goes straight to the block's memory, past the address and data registers, so neither the
    // driver's limit and alignment checks nor its increment setting affect what a test sees.
    std::uint32_t Ram(std::uint32_t address) { return smc->Memory().Read(address); }
    void SetRam(std::uint32_t address, std::uint32_t value) { smc->Memory().Write(address, value); }
    // Clock on and the program counter at the entry point.
    void RunSmc()
    {
        // Both words matter: with the clock word's bit 0 set, or with the counter below the
        // firmware's range, messages are not sent.
        SetRam(HirvaleSmc_ClockControl, 0);
        SetRam(HirvaleSmc_ProgramCounter, HirvaleSmc_EntryPoint);
    }
    static WM_Result Task(WM_Result (*task)(ZYM_HwMgr*, void*, void*, void*, WM_Result),
                          ZYM_HwMgr* hwMgr)
    {
        // The tasks tested here need just the manager; the three pointers are null and the
        // incoming result is OK.
        return task(hwMgr, nullptr, nullptr, nullptr, WM_Result_OK);
    }
    std::vector<std::uint32_t> Messages()
    {
        std::vector<std::uint32_t> messages;
        for (const sim::Mailbox::Message& message : smc->Log()) {
            messages.push_back(message.message);
        }
        return messages;
    }

    // The virtual seconds a call takes.
    template <class Call>
    static double SecondsOf(Call call)
    {
        // Time is that of the simulated machine, so a wait of three seconds is measured in clock
        // ticks over kFrequency and does not depend on the speed of the host.
        const sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
        const std::uint64_t start = clock.Now();
        call();
        return static_cast<double>(clock.Now() - start) / sim::VirtualClock::kFrequency;
    }

    // Log lines with the text since the last call for it.
    std::size_t NewReports(const std::string& text)
    {
        // LogLines counts from the start of the log, so the earlier total for the same text is
        // subtracted. Each text has its own total, which starts at 0 when the map first sees it.
        const std::size_t total = LogLines(text).size();
        const std::size_t fresh = total - seen[text];
        seen[text] = total;
        return fresh;
    }

    ZylHirvalePrivateData data{};
    ZYM_HwMgr saved{};
    std::map<std::string, std::size_t> seen;
    sim::Mailbox* smc = nullptr;
};

TEST_F(HirvaleSmc, CopiesPackBigEndianAndMergeATailIntoTheTopOfTheNextDword)
{
    const std::array<std::uint8_t, 6> bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    // The old content shows the merge. Bytes 0x55 and 0x66 fill the upper half of the second dword
    // and 0xCCDD has to survive below them.
    SetRam(0x1004, 0xAABBCCDD);
    ASSERT_EQ(Hirvale_CopyBytesToSmc(Manager(), 0x1000, bytes.data(), 6, kRamEnd), 1u);
    EXPECT_EQ(Ram(0x1000), 0x11223344u);
    EXPECT_EQ(Ram(0x1004), 0x5566CCDDu);
    // The increment is turned off again after a copy; left on, later single accesses through the
    // same register pair would move the address.
    EXPECT_EQ(ZYM_ReadRegister(Manager(), HirvaleSmc_AccessControlRegister) & 1u, 0u);
}

TEST_F(HirvaleSmc, AccessesOutsideTheRamOrUnalignedFailWithNothingWritten)
{
    const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
    struct Case {
        std::uint32_t start;
        std::uint32_t count;
        const char* message;
    };
    // The end of a copy has to lie below the limit: 4 bytes at kRamEnd - 4 end exactly on it and
    // fail, while 4 bytes at kRamEnd - 8 pass. The third case fails on alignment although it is
    // well inside the RAM.
    for (const Case& c :
         {Case{kRamEnd - 4, 4, "SMC address is beyond the SMC RAM area."},
          Case{kRamEnd - 8, 4, nullptr}, Case{0x1002, 4, "SMC address must be 4 byte aligned."}}) {
        SCOPED_TRACE(c.start);
        // Clears the dword that holds the start address, rounded down for the unaligned case, so
        // that a write by a refused copy would show.
        SetRam(c.start & ~3u, 0);
        EXPECT_EQ(Hirvale_CopyBytesToSmc(Manager(), c.start, bytes.data(), c.count, kRamEnd),
                  c.message ? 2u : 1u);
        EXPECT_EQ(Ram(c.start & ~3u), c.message ? 0u : 0x01020304u);
        EXPECT_EQ(NewReports("SMC address"), c.message ? 1u : 0u);
    }
    std::uint32_t value = 0;
    // The single-dword calls do reach the last dword, which the byte copy above refuses.
    ASSERT_EQ(Hirvale_WriteSmcSramDword(Manager(), kRamEnd - 4, 0xCAFEF00D, kRamEnd), 1u);
    ASSERT_EQ(Hirvale_ReadSmcSramDword(Manager(), kRamEnd - 4, &value, kRamEnd), 1u);
    EXPECT_EQ(value, 0xCAFEF00Du);
    // This address is not aligned, and the dword there would also run past the end.
    EXPECT_EQ(Hirvale_ReadSmcSramDword(Manager(), kRamEnd - 2, &value, kRamEnd), 2u);
}

TEST_F(HirvaleSmc, FirmwareOfOneWholeSectionWithinTheLimitIsUploaded)
{
    // Bytes 0xA0 to 0xAF, so dword i reads 0xA0A1A2A3 + i x 0x04040404 and a misplaced or swapped
    // one is recognisable.
    std::vector<std::uint8_t> bytes(16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    struct Case {
        std::uint32_t sections;
        std::uint32_t start;
        std::uint32_t count;
        std::uint32_t limit;
        WM_Result result;
        std::uint32_t dwordsWritten;
        const char* message;
    };
    // The limit is compared with the length of the section, not with its end address: 16 bytes at
    // 0x2000 pass with a limit of 16 and fail with 15. A length of 10 is found out late, after its
    // two whole dwords have gone up, so this failure leaves RAM changed.
    for (const Case& c :
         {Case{1, 0x2000, 16, 16, 1, 4, nullptr},
          Case{2, 0x2000, 16, kRamEnd, 2, 0, "GV SMC firmware can only have one section!"},
          Case{1, 0x2002, 16, kRamEnd, 2, 0, "SMC address must be 4 byte aligned."},
          Case{1, 0x2000, 16, 15, 2, 0, "SMC address is beyond the SMC RAM area."},
          Case{1, 0x2000, 10, kRamEnd, 2, 2, "SMC size must be dividable by 4."}}) {
        SCOPED_TRACE(c.count);
        for (std::uint32_t a = 0x2000; a < 0x2010; a += 4) {
            SetRam(a, 0);
        }
        const ZylHirvaleSmcFirmware firmware{c.sections, {{c.start, c.count, bytes.data()}, {}}};
        EXPECT_EQ(Hirvale_UploadSMCFirmware(Manager(), &firmware, c.limit), c.result);
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Ram(0x2000 + 4 * i),
                      i < c.dwordsWritten ? 0xA0A1A2A3u + 0x04040404u * i : 0u);
        }
        // Holds for the failures too, including the one in the middle of the data.
        EXPECT_EQ(ZYM_ReadRegister(Manager(), HirvaleSmc_AccessControlRegister) & 1u, 0u);
        if (c.message) {
            EXPECT_EQ(NewReports(c.message), 1u);
        }
    }
}

TEST_F(HirvaleSmc, TheUploadTaskServesRevisions20To39AndPassesTheUploadOn)
{
    SetRam(HirvaleSmc_BootStatus, kBootDone);
    // The neighbours of the accepted range 20 to 39. Both are refused before anything is written,
    // as the header's entry point word still reads 0.
    for (const std::uint32_t revision : {19u, 40u}) {
        Manager()->hwRevision = revision;
        EXPECT_EQ(Task(TF_ZylHirvale_UploadFirmware, Manager()), 2u);
        EXPECT_EQ(NewReports("No proper smc firmware is found based on for this ASIC variant!"),
                  1u);
        EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), 0u);
    }
    // Four bytes less than the image needs, so the upload itself fails and the task hands on its
    // 2.
    data.sramEnd = HirvaleSmc_FirmwareLength - 4;
    Manager()->hwRevision = 39;
    EXPECT_EQ(Task(TF_ZylHirvale_UploadFirmware, Manager()), 2u);
    data.sramEnd = kRamEnd;
    ASSERT_EQ(Task(TF_ZylHirvale_UploadFirmware, Manager()), 1u);
    // After a successful upload the SMC is left in reset with its clock off; running it is the
    // work of the start task.
    EXPECT_EQ(Ram(HirvaleSmc_ResetControl) & 1u, 1u);
    EXPECT_EQ(Ram(HirvaleSmc_ClockControl) & 1u, 1u);
    EXPECT_EQ(Ram(HirvaleSmc_AccessEnable) & 1u, 1u);
    const ZylHirvaleSmcFirmware* image = ZylHirvale_GetSmcFirmware();
    ASSERT_EQ(image, &SmcFirmwareDescriptor);
    // The last dword of the image, put together big-endian, proves that the copy went to its end
    // and not just through its first part.
    const std::uint8_t* last = image->sections[0].bytes + HirvaleSmc_FirmwareLength - 4;
    EXPECT_EQ(Ram(HirvaleSmc_FirmwareStart + HirvaleSmc_FirmwareLength - 4),
              std::uint32_t{last[0]} << 24 | std::uint32_t{last[1]} << 16 |
                  std::uint32_t{last[2]} << 8 | last[3]);
    EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), std::uint32_t{HirvaleSmc_EntryPoint});

    // Needs the upload before it, because the table addresses are read from the header in the
    // SMC's RAM.
    ASSERT_EQ(Task(TF_ZylHirvale_ProcessFirmwareHeader, Manager()), 1u);
    EXPECT_EQ(data.dpmTableStart, 0x3F000u);
    EXPECT_EQ(data.softRegistersStart, 0x3FD28u);
    EXPECT_EQ(data.mcRegisterTableStart, 0x3FB40u);
    EXPECT_EQ(data.fanTableStart, 0x3FD04u);
    EXPECT_EQ(data.arbTableStart, 0x3F900u);
    EXPECT_EQ(data.smcFirmwareVersion, 0x000B0B00u);
}

TEST_F(HirvaleSmc, AHeaderBeyondTheLimitFailsAndKeepsTheWordsReadBeforeIt)
{
    SetRam(HirvaleSmc_HeaderDpmTable, 0x3F000);
    SetRam(HirvaleSmc_HeaderSoftRegisters, 0x3FD28);
    SetRam(HirvaleSmc_HeaderFanTable, 0x3FD04);
    // The limit is the address of the fan table word itself, so the words below it can be read and
    // this one is the first to fail.
    data.sramEnd = HirvaleSmc_HeaderFanTable;
    EXPECT_EQ(Task(TF_ZylHirvale_ProcessFirmwareHeader, Manager()), 2u);
    EXPECT_EQ(data.dpmTableStart, 0x3F000u);
    EXPECT_EQ(data.softRegistersStart, 0x3FD28u);
    // Still the 0 of the fixture although the RAM holds an address; the two starts read before it
    // stay in data after the failure.
    EXPECT_EQ(data.fanTableStart, 0u);
}

TEST_F(HirvaleSmc, StartJumpsToTheEntryAndWaitsForTheFirmwareFlag)
{
    // Reset and a stopped clock are set beforehand, so the zeros checked below come from the start
    // task.
    SetRam(HirvaleSmc_ResetControl, 1);
    SetRam(HirvaleSmc_ClockControl, 1);
    // No firmware runs here to raise the flag, so the test does it; otherwise the task would wait
    // until it gives up.
    SetRam(HirvaleSmc_StartedFlag, 1);
    ASSERT_EQ(Task(TF_ZylHirvale_StartSmc, Manager()), 1u);
    EXPECT_EQ(Ram(0), 0xE0008040u);
    EXPECT_EQ(Ram(HirvaleSmc_ResetControl), 0u);
    EXPECT_EQ(Ram(HirvaleSmc_ClockControl), 0u);
    SetRam(HirvaleSmc_StartedFlag, 0);
    // The host's wait: a second, then two more, of 1000-microsecond polls.
    EXPECT_GE(SecondsOf([this] { EXPECT_EQ(Task(TF_ZylHirvale_StartSmc, Manager()), 2u); }), 2.9);
    // One line per wait that ran out, the one of a second and the one of two.
    EXPECT_THAT(LogLines("KIVO_WaitOnRegister - Status = 0"), SizeIs(2));
    ASSERT_EQ(Task(TF_ZylHirvale_StopSmc, Manager()), 1u);
    EXPECT_EQ(Ram(HirvaleSmc_ResetControl), 1u);
    EXPECT_EQ(Ram(HirvaleSmc_ClockControl), 1u);
}

TEST_F(HirvaleSmc, OnlyARunningSmcGetsMessages)
{
    struct Case {
        std::uint32_t clock;
        std::uint32_t counter;
        std::uint32_t answer;
    };
    // A stopped clock answers with the clock word, a counter below the firmware with the counter,
    // in both cases with the low byte replaced by 0xFF: 0x01000001 becomes 0x010000FF and 0x200FC
    // becomes 0x000200FF. A counter above the entry point, 0x30000, counts as running.
    for (const Case& c :
         {Case{0x01000001, HirvaleSmc_EntryPoint, 0x010000FF}, Case{0, 0x200FC, 0x000200FF},
          Case{0, HirvaleSmc_EntryPoint, 1}, Case{0, 0x30000, 1}}) {
        SCOPED_TRACE(c.counter);
        SetRam(HirvaleSmc_ClockControl, c.clock);
        SetRam(HirvaleSmc_ProgramCounter, c.counter);
        // A marker that shows whether the driver touched the register. The log is counted after
        // this write, so the write itself cannot disturb the difference.
        ZYM_WriteRegister(Manager(), SmuMailbox_MessageRegister, 0x1234);
        const std::size_t before = smc->Log().size();
        EXPECT_EQ(Hirvale_SendMsgToSmc(Manager(), HirvaleSmc_DpmEnable), c.answer);
        EXPECT_EQ(Hirvale_IsSmcRunning(Manager()), c.answer == 1 ? 1u : 0u);
        EXPECT_EQ(smc->Log().size() - before, c.answer == 1 ? 1u : 0u);
        if (c.answer != 1) {
            EXPECT_EQ(ZYM_ReadRegister(Manager(), SmuMailbox_MessageRegister), 0x1234u);
        }
    }
    // Works because the last case of the loop left the clock on and the counter in range.
    EXPECT_EQ(ZylHirvale_SendMsgToSmcWithParameter(Manager(), HirvaleSmc_SclkEnableMask, 3), 1u);
    EXPECT_THAT(smc->Log().back().arguments, ElementsAre(3u));
    smc->SetScript(HirvaleSmc_DpmDisable, {sim::Mailbox::Answer::kNotOk, 0xFE, {}});
    // The SMC's answer comes back as it is, 0xFE, and is not turned into a WM_Result.
    EXPECT_EQ(Hirvale_SendMsgToSmc(Manager(), HirvaleSmc_DpmDisable), 0xFEu);
}

TEST_F(HirvaleSmc, HaltAndResumeSendTheirMessagesAndResumeWaitsForOne)
{
    // Without this the two messages would be held back and the log would stay empty.
    RunSmc();
    ASSERT_EQ(ZylHirvale_HaltSmc(Manager()), 1u);
    ASSERT_EQ(ZylHirvale_ResumeSmc(Manager()), 1u);
    EXPECT_THAT(Messages(), ElementsAre(HirvaleSmc_Halt, HirvaleSmc_Resume));
    smc->SetScript(HirvaleSmc_Resume, {sim::Mailbox::Answer::kNever, std::nullopt, {}});
    // 3000 polls a millisecond apart.
    const std::size_t delays = LogLines("KIVO_Delay - 1000 msec").size();
    EXPECT_GE(SecondsOf([this] { EXPECT_EQ(ZylHirvale_ResumeSmc(Manager()), 2u); }), 2.9);
    EXPECT_EQ(LogLines("KIVO_Delay - 1000 msec").size() - delays, 3000u);
    EXPECT_THAT(LogLines("The SMC did not resume!"), SizeIs(1));
}

TEST_F(HirvaleSmc, CacInformationGoesToItsSoftRegisters)
{
    // Stands in for the header task, which would otherwise have to run first to find the soft
    // registers.
    data.softRegistersStart = 0x3FD28;
    ASSERT_EQ(ZylHirvale_SetCacInfo(Manager(), 1, 2, 3, 4, 5), 1u);
    std::vector<std::uint32_t> words;
    for (const std::uint32_t offset : {80u, 84u, 88u, 92u, 96u}) {
        words.push_back(Ram(0x3FD28 + offset));
    }
    // The arguments do not land in their order: the third and fourth go to offsets 80 and 84, the
    // first two to 88 and 92, the fifth to 96.
    EXPECT_THAT(words, ElementsAre(3u, 4u, 1u, 2u, 5u));
}

TEST(SmuMailbox, AnswersFEAndFFFailWithTheirReports)
{
    struct Case {
        std::uint32_t response;
        WM_Result result;
    };
    // The low 16 bits decide. 0xABCD00FF fails because they are 0x00FF, while 0x1FF passes
    // although its low byte is 0xFF.
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{0xFE, 2}, Case{0xFF, 2}, Case{0x1FF, 1},
                          Case{0xABCD00FF, 2}}) {
        SCOPED_TRACE(c.response);
        EXPECT_EQ(ZylSmuMailbox_ResultOf(c.response), c.result);
    }
}

}  // namespace
