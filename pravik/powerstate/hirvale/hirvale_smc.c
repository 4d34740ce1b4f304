/*
 * Drives the SMC, the microcontroller that runs the power firmware: it reaches its RAM, loads and
 * starts its image, and sends it messages. RAM is reached through an address register and a data
 * register, with the end of RAM from the private data as the limit. The upload task stops the
 * clock and holds the SMC in reset while the image goes in, and the start task lets it run. The
 * header task then collects the table addresses that the image publishes, which later writes such
 * as ZylHirvale_SetCacInfo build on. Messages go out only while the clock runs and the program
 * counter has reached the firmware.
 */
#include "pravik/powerstate/hirvale/hirvale_smc.h"

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_hwmgr.h"
#include "pravik/powerstate/jostra/jostra_smc.h"

static const char kModule[] = "hirvale_smc";

/* The delays are in microseconds: 3000 polls of 1000 come to about 3 s, the halt delay to 25 ms
   and the first resume delay to 7 ms. */
enum {
    kJumpOnStartLimit = 5,
    kHaltDelay = 25000,
    kResumeDelay = 7000,
    kResumePoll = 1000,
    kResumePolls = 3000 /* about 3 s */
};

static const uint8_t kJumpOnStart[4] = {0xE0, 0x00, 0x80, 0x40};

/* There is no check here: the back end's private data must be attached to the manager before
   anything in this back end is called. */
ZylHirvalePrivateData* ZylHirvale_PrivateDataOf(ZYM_HwMgr* hwMgr)
{
    return (ZylHirvalePrivateData*)hwMgr->pBackEndPrivateData;
}

static uint32_t SramEnd(ZYM_HwMgr* hwMgr)
{
    return ZylHirvale_PrivateDataOf(hwMgr)->sramEnd;
}

/* Points the data register at one address. The range check comes before the register write, so a
   refused address leaves the hardware as it was. Auto-increment is switched off so that accesses
   to the data register stay on the address just set. */
WM_Result Hirvale_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t limit)
{
    if (!ZYM_SmcAddressInside(address, limit)) {
        return WM_Result_Failed;
    }
    ZYM_WriteRegister(hwMgr, HirvaleSmc_RamAddressRegister, address);
    ZYM_SmcSetAutoIncrement(hwMgr, HirvaleSmc_AccessControlRegister, 0);
    return WM_Result_OK;
}

/* Bundles the address setter with its data register, so the shared copy, read and write helpers
   can work on this chip's registers. */
static const ZYM_SmcRamPath kHirvalePath = {Hirvale_SetSmcSramAddress, HirvaleSmc_RamDataRegister};

WM_Result Hirvale_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress, const uint8_t* bytes,
                                 uint32_t byteCount, uint32_t limit)
{
    return ZYM_SmcCopyBytes(hwMgr, &kHirvalePath, smcStartAddress, bytes, byteCount, limit);
}

WM_Result Hirvale_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t* value,
                                   uint32_t limit)
{
    return ZYM_SmcReadDword(hwMgr, &kHirvalePath, address, value, limit);
}

WM_Result Hirvale_WriteSmcSramDword(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value,
                                    uint32_t limit)
{
    return ZYM_SmcWriteDword(hwMgr, &kHirvalePath, address, value, limit);
}

/* Runs before the first byte is streamed, so a refused image leaves the RAM unwritten. The tests
   go from the section count to the section itself, as only sections[0] is used. */
static int FirmwareFits(const ZylHirvaleSmcFirmware* firmware, uint32_t limit)
{
    const ZylHirvaleSmcFirmwareSection* section = &firmware->sections[0];
    if (firmware->numberOfSections != 1) {
        WM_REPORT("1 == pFirmware->numberOfSections", "GV SMC firmware can only have one section!");
        return 0;
    }
    /* The low two bits must be clear: 0x20000 passes, 0x20002 leaves 2 and is refused. */
    if ((section->startAddress & 3u) != 0) {
        WM_REPORT("(0 == (3 & pSection->startAddress))", "SMC address must be 4 byte aligned.");
        return 0;
    }
    if (section->byteCount > limit) {
        WM_REPORT("(limit >= byteCount)", "SMC address is beyond the SMC RAM area.");
        return 0;
    }
    return 1;
}

WM_Result Hirvale_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylHirvaleSmcFirmware* firmware,
                                    uint32_t limit)
{
    const ZylHirvaleSmcFirmwareSection* section = &firmware->sections[0];
    if (!FirmwareFits(firmware, limit)) {
        return WM_Result_Failed;
    }
    /* The image is streamed through the access control register instead of going through
       kHirvalePath. */
    return ZYM_SmcStreamSection(hwMgr, HirvaleSmc_AccessControlRegister, section->startAddress,
                                section->bytes, section->byteCount);
}

/* Setting the bit holds the SMC in reset, and it stays there until Hirvale_ReleaseSmcReset clears
   the same bit. */
WM_Result Hirvale_ResetSmc(ZYM_HwMgr* hwMgr)
{
    return ZYM_SmcChangeControlBit(hwMgr, HirvaleSmc_ResetControl, HirvaleSmc_ResetBit, 1);
}

WM_Result Hirvale_ReleaseSmcReset(ZYM_HwMgr* hwMgr)
{
    return ZYM_SmcChangeControlBit(hwMgr, HirvaleSmc_ResetControl, HirvaleSmc_ResetBit, 0);
}

WM_Result Hirvale_StopSmcClock(ZYM_HwMgr* hwMgr)
{
    return ZYM_SmcChangeControlBit(hwMgr, HirvaleSmc_ClockControl, HirvaleSmc_ClockStopBit, 1);
}

/* The bit means stop, so starting the clock writes 0. */
WM_Result Hirvale_StartSmcClock(ZYM_HwMgr* hwMgr)
{
    return ZYM_SmcChangeControlBit(hwMgr, HirvaleSmc_ClockControl, HirvaleSmc_ClockStopBit, 0);
}

WM_Result Hirvale_ProgramJumpOnStart(ZYM_HwMgr* hwMgr)
{
    /* The bytes go to the very start of SMC RAM, and the small limit confines this write to that
       spot instead of the whole RAM. */
    return Hirvale_CopyBytesToSmc(hwMgr, 0, kJumpOnStart, sizeof(kJumpOnStart), kJumpOnStartLimit);
}

/* 0 when the SMC can take a message, else the word that tells why not, its low byte 0xFF. */
static uint32_t WhyNotRunning(ZYM_HwMgr* hwMgr)
{
    /* The clock is looked at first; only with it running is the program counter read and judged. */
    const uint32_t clock = ZYM_SmcReadControlWord(hwMgr, HirvaleSmc_ClockControl);
    uint32_t counter;
    if (clock & HirvaleSmc_ClockStopBit) {
        /* Keeps the upper bits for diagnosis and puts the marker in the low byte: 0x12345601
           becomes 0x123456FF. The marker also makes the result nonzero when the upper bits are all
           0, so it cannot be taken for running. */
        return (clock & ~0xFFu) | HirvaleSmc_NotSent;
    }
    counter = ZYM_SmcReadControlWord(hwMgr, HirvaleSmc_ProgramCounter);
    /* A counter below the entry point means the SMC has not got into the firmware yet. */
    if (counter < HirvaleSmc_EntryPoint) {
        return (counter & ~0xFFu) | HirvaleSmc_NotSent;
    }
    return 0;
}

uint32_t Hirvale_IsSmcRunning(ZYM_HwMgr* hwMgr)
{
    return WhyNotRunning(hwMgr) == 0;
}

/* Returns the SMC's response, or the word from WhyNotRunning when nothing was sent. Callers can
   tell the second case by the low byte 0xFF. */
uint32_t Hirvale_SendMsgToSmc(ZYM_HwMgr* hwMgr, uint32_t message)
{
    const uint32_t notRunning = WhyNotRunning(hwMgr);
    if (notRunning != 0) {
        return notRunning;
    }
    ZYM_WriteRegister(hwMgr, SmuMailbox_MessageRegister, message);
    return ZylSmuMailbox_AwaitResponse(hwMgr);
}

uint32_t ZylHirvale_SendMsgToSmcWithParameter(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument)
{
    /* The argument has to be in place before the message is written, because the message is what
       sets the SMC to work on it. It is written even if the message is then not sent. */
    ZylSmuMailbox_SetArgument(hwMgr, argument);
    return Hirvale_SendMsgToSmc(hwMgr, message);
}

/* Writes the message register directly, without the running check or a wait for a response, and
   gives the SMC a fixed time instead. The result is OK in every case. */
WM_Result ZylHirvale_HaltSmc(ZYM_HwMgr* hwMgr)
{
    ZYM_WriteRegister(hwMgr, SmuMailbox_MessageRegister, HirvaleSmc_Halt);
    KIVO_Delay(hwMgr->pKIVO, kHaltDelay);
    return WM_Result_OK;
}

/* Bypasses Hirvale_SendMsgToSmc, whose running check would be made against an SMC that is still
   halted. After a first delay the response register is polled until it reads OK. */
WM_Result ZylHirvale_ResumeSmc(ZYM_HwMgr* hwMgr)
{
    uint32_t polls;
    ZYM_WriteRegister(hwMgr, SmuMailbox_MessageRegister, HirvaleSmc_Resume);
    KIVO_Delay(hwMgr->pKIVO, kResumeDelay);
    for (polls = 0; ZYM_ReadRegister(hwMgr, SmuMailbox_ResponseRegister) != SmuMailbox_Ok;
         ++polls) {
        /* The limit is tested after a failed read and before the next delay, so the last delay is
           still followed by a read. */
        if (polls == kResumePolls) {
            WM_REPORT("FALSE", "The SMC did not resume!");
            return WM_Result_Failed;
        }
        KIVO_Delay(hwMgr->pKIVO, kResumePoll);
    }
    return WM_Result_OK;
}

WM_Result ZylHirvale_SetCacInfo(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                uint32_t e)
{
    /* The base comes from the firmware header, so TF_ZylHirvale_ProcessFirmwareHeader must have
       run. */
    const uint32_t base = ZylHirvale_PrivateDataOf(hwMgr)->softRegistersStart;
    /* Offsets and values pair up by index, and the order is not ascending: a goes to 88, b to 92,
       c to 80, d to 84 and e to 96. */
    const uint32_t offsets[5] = {HirvaleSoft_CacInfo88, HirvaleSoft_CacInfo92,
                                 HirvaleSoft_CacInfo80, HirvaleSoft_CacInfo84,
                                 HirvaleSoft_CacInfo96};
    const uint32_t values[5] = {a, b, c, d, e};
    uint32_t i;
    for (i = 0; i < 5; ++i) {
        Hirvale_WriteSmcSramDword(hwMgr, base + offsets[i], values[i], SramEnd(hwMgr));
    }
    return WM_Result_OK;
}

/* Tasks. */

static int RevisionHasFirmware(uint32_t hwRevision)
{
    /* The range is half open: ZylHirvale_RevisionEnd itself is already outside. */
    return hwRevision >= ZylHirvale_FirstRevision && hwRevision < ZylHirvale_RevisionEnd;
}

ZYLJOSTRA_TASK(TF_ZylHirvale_UploadFirmware)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WaitForIndirectRegisterUnequal(hwMgr, HirvaleSmc_RamAddressRegister, HirvaleSmc_BootStatus,
                                       0, 0x80);
    /* RAM access is enabled, the clock stopped and the reset asserted before the upload, so the
       SMC cannot execute an image that is only partly written. */
    ZYM_SmcChangeControlBit(hwMgr, HirvaleSmc_AccessEnable, 1u, 1);
    Hirvale_StopSmcClock(hwMgr);
    Hirvale_ResetSmc(hwMgr);
    /* An unknown revision is found only now, so on this failure the SMC is left stopped and in
       reset. */
    if (!RevisionHasFirmware(hwMgr->hwRevision)) {
        WM_REPORT("FALSE", "No proper smc firmware is found based on for this ASIC variant!");
        return WM_Result_Failed;
    }
    return Hirvale_UploadSMCFirmware(hwMgr, ZylHirvale_GetSmcFirmware(), SramEnd(hwMgr));
}

#define FIELD(name) offsetof(ZylHirvalePrivateData, name)

/* Pairs a place in the firmware header with the member of the private data that receives it. The
   offsets follow the struct through offsetof, so members may be moved freely. SIZE_MAX cannot be
   the offset of any member and marks the entry that has no destination. */
static const ZYM_SmcHeaderField kHeaderFields[] = {
    {HirvaleSmc_HeaderDpmTable, FIELD(dpmTableStart), 1},
    {HirvaleSmc_HeaderSoftRegisters, FIELD(softRegistersStart), 1},
    {HirvaleSmc_HeaderMcRegisterTable, FIELD(mcRegisterTableStart), 0},
    {HirvaleSmc_HeaderFanTable, FIELD(fanTableStart), 1},
    {HirvaleSmc_HeaderArbTable, FIELD(arbTableStart), 1},
    {HirvaleSmc_HeaderCacConfigTable, SIZE_MAX, 1},
    {HirvaleSmc_HeaderVersion, FIELD(smcFirmwareVersion), 1},
};

#undef FIELD

/* Needs the uploaded image in SMC RAM, as the header is read back from there, and sramEnd set as
   the limit. */
ZYLJOSTRA_TASK(TF_ZylHirvale_ProcessFirmwareHeader)
{
    ZylHirvalePrivateData* data = ZylHirvale_PrivateDataOf(hwMgr);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZYM_SmcReadHeaderFields(hwMgr, &kHirvalePath, kHeaderFields,
                                   sizeof(kHeaderFields) / sizeof(kHeaderFields[0]), data,
                                   data->sramEnd);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_StartSmc)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The start code must be at address 0 before the reset is released, since the SMC begins to
       run at that point. The clock is already on by then, and the wait for the started flag
       decides the task's result. */
    Hirvale_ProgramJumpOnStart(hwMgr);
    Hirvale_StartSmcClock(hwMgr);
    Hirvale_ReleaseSmcReset(hwMgr);
    return ZYM_WaitOnIndirectRegister(hwMgr, HirvaleSmc_RamAddressRegister, HirvaleSmc_StartedFlag,
                                      1, 1);
}

ZYLJOSTRA_TASK(TF_ZylHirvale_StopSmc)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Reset is asserted while the clock still runs, and then the clock is stopped; the clock call
       gives the task's result. */
    Hirvale_ResetSmc(hwMgr);
    return Hirvale_StopSmcClock(hwMgr);
}
