#include "pravik/powerstate/common/thermal/plimb_abm.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmvantactrl.h"

static const char kModule[] = "plimb_abm";

/* Registers (dword indices). */
enum {
    kDmcuControl = 0x1600,
    kDmcuStatus = 0x1601,
    kProgramStart = 0x1603,
    kProgramEnd = 0x1604,
    kRamAccess = 0x1608,
    kEramAddress = 0x1609,
    kEramData = 0x160A,
    kIdentificationSelect = 0x160B,
    kIdentification = 0x160C,
    kIramAddress = 0x160D,
    kIramData = 0x160E,
    kCommand = 0x161F,
    kCommandPending = 0x1620,
    kBacklightLevel = 0x1629,
    kBacklightCopy1 = 0x162A,
    kBacklightCopy2 = 0x162B,
    kAbmConfig1 = 0x162F,
    kAbmConfig2 = 0x1639,
    kRampStatus = 0x1638,
    kAbmConfig3 = 0x164B,
    kAbmConfig4 = 0x1651,
    kAbmConfig5 = 0x1654,
    kAbmConfig6 = 0x1655,
    kPwmHigh = 0x1964,
    kPwmDuty = 0x1967,
    kPwmControl = 0x1968,
    kPwmPeriod = 0x1969,
    kPwmUpdate = 0x196A,
    kLevelByteRegister = 0x5CB
};

/* Commands and the DMCU's memory. */
enum {
    kStopCommand = 0x64,
    kSetGlowtrimLevelCommand = 0x65,
    kAttachPipeCommand = 0x66,
    kSetBacklightLevelCommand = 0x67,
    kEramEnd = 0x2000,
    kIramLength = 256,
    kVectorStart = 0xFFC0,
    kVectorBlockBytes = 64,
    kLevelMask = 0x1FFFF,
    kDefaultDuty = 0x0C00,
    kIdentificationRequest = 0xF0100
};

static void SetBits(ZYM_HwMgr* hwMgr, uint32_t reg, uint32_t bits)
{
    ZYM_WriteRegisterField(hwMgr, reg, bits, bits);
}

static void ClearBits(ZYM_HwMgr* hwMgr, uint32_t reg, uint32_t bits)
{
    ZYM_WriteRegisterField(hwMgr, reg, bits, 0);
}

/* The record, or null after the report. */
static PlimbABMData* AbmOf(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = (PlimbABMData*)hwMgr->pABM;
    if (abm == NULL) {
        WM_REPORT("(NULL != pHwMgr->pABM)", "Missing ABM data!");
    }
    return abm;
}

/* The pipe whose backlight the DMCU drives; 0 when the host cannot tell. */
static uint32_t DisplayPipe(ZYM_HwMgr* hwMgr)
{
    uint32_t pipe = 0;
    if (KIVO_GetABMPipe(hwMgr->pKIVO, &pipe) != WM_Result_OK) {
        pipe = 0;
    }
    return pipe;
}

/* Arithmetic. */

static uint32_t PwmBits(uint32_t period)
{
    const uint32_t bits = (period >> 16) & 0xFu;
    return bits == 0 ? 16 : bits;
}

static uint32_t LowBits(uint32_t bits)
{
    return (uint32_t)((1ull << bits) - 1);
}

uint32_t Plimb_GetBacklightFraction(ZYM_HwMgr* hwMgr)
{
    const uint32_t period = ZYM_ReadRegister(hwMgr, kPwmPeriod);
    const uint32_t dutyRegister = ZYM_ReadRegister(hwMgr, kPwmDuty);
    const uint32_t bits = PwmBits(period);
    uint64_t full = period & 0xFFFFu & LowBits(bits);
    uint64_t duty = dutyRegister & 0xFFFFu;
    uint64_t fraction;
    full = full == 0 ? 0xFFFF : full;
    if ((dutyRegister & 0x40000000u) == 0) {
        duty &= (uint64_t)LowBits(bits) << (16 - bits);
    }
    fraction = ((duty << (bits + 1)) / full + 1) >> 1;
    return fraction == 0x10000 ? 0xFFFF : (uint32_t)fraction;
}

uint32_t Plimb_ConvertLevelTo16Bit(uint32_t level)
{
    const uint32_t spread = (level & 0xFFu) * 0x10101u;
    return (spread >> 8) + ((spread >> 7) & 1u);
}

uint32_t Plimb_ConvertToPwmDuty(ZYM_HwMgr* hwMgr, uint32_t level)
{
    const uint32_t period = ZYM_ReadRegister(hwMgr, kPwmPeriod);
    const uint32_t bits = PwmBits(period);
    const uint64_t x = (uint64_t)(period & 0xFFFFu & LowBits(bits)) * level;
    return (uint32_t)((x >> bits) + ((x >> (bits - 1)) & 1u));
}

/* Commands. */

/* Waits until the DMCU took the last command, then sends this one: the backlight level
 * register first when a level is given, the parameter field, the code, the pending bit. */
static WM_Result Plimb_SendCommand(ZYM_HwMgr* hwMgr, uint32_t code, uint32_t parameterMask,
                                   uint32_t parameters, const uint32_t* backlightLevel)
{
    const WM_Result result = ZYM_WaitOnRegister(hwMgr, kCommandPending, 0, 1);
    if (result != WM_Result_OK) {
        return result;
    }
    if (backlightLevel != NULL) {
        ZYM_WriteRegisterField(hwMgr, kBacklightLevel, kLevelMask, *backlightLevel);
    }
    if (parameterMask != 0) {
        ZYM_WriteRegisterField(hwMgr, kCommand, parameterMask, parameters);
    }
    ZYM_WriteRegisterField(hwMgr, kCommand, 0xFFu, code);
    SetBits(hwMgr, kCommandPending, 1);
    return WM_Result_OK;
}

static WM_Result Plimb_StopDMCU(ZYM_HwMgr* hwMgr)
{
    const WM_Result result = Plimb_SendCommand(hwMgr, kStopCommand, 0, 0, NULL);
    return result == WM_Result_OK ? ZYM_WaitOnRegister(hwMgr, kDmcuControl, 1, 1) : result;
}

static WM_Result SendGlowtrimLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    return Plimb_SendCommand(hwMgr, kSetGlowtrimLevelCommand, 0xFF0000u, level << 16, NULL);
}

static WM_Result Plimb_SetABMPipe(ZYM_HwMgr* hwMgr, uint32_t pipe, int refresh)
{
    const uint32_t fraction = refresh ? Plimb_GetBacklightFraction(hwMgr) : 0;
    return Plimb_SendCommand(hwMgr, kAttachPipeCommand, 0xFF00u, pipe << 8,
                             refresh ? &fraction : NULL);
}

/* Loaders. */

/* The ERAM address register for writing with auto-increment. */
static void OpenEramForWriting(ZYM_HwMgr* hwMgr)
{
    ZYM_WriteRegisterField(hwMgr, kEramAddress, 0xF0000u, 0x10000u);
    SetBits(hwMgr, kEramAddress, 1u << 20);
}

static void WriteEramByte(ZYM_HwMgr* hwMgr, uint8_t value)
{
    ZYM_ReadRegister(hwMgr, kEramData);
    ZYM_WriteRegister(hwMgr, kEramData, value);
}

WM_Result Plimb_CopyBytesToEram(ZYM_HwMgr* hwMgr, uint32_t start, uint32_t count,
                                const uint8_t* bytes)
{
    uint32_t address;
    if (start >= kEramEnd || count >= kEramEnd - start) {
        WM_REPORT("(DMCU_RAM_END > (dmcuStartAddress + byteCount))",
                  "DMCU address is beyond the DMCU RAM area.");
        return WM_Result_Failed;
    }
    OpenEramForWriting(hwMgr);
    SetBits(hwMgr, kRamAccess, 0x11u);
    ZYM_WriteRegisterField(hwMgr, kEramAddress, 0xFFFFu, 0);
    /* The whole RAM: the program where it goes, zeros around it. */
    for (address = 0; address < kEramEnd; ++address) {
        const int inProgram = address >= start && address - start < count;
        WriteEramByte(hwMgr, inProgram ? bytes[address - start] : 0);
    }
    ZYM_WriteRegister(hwMgr, kProgramStart, start);
    ZYM_WriteRegister(hwMgr, kProgramEnd, start + count - 1);
    return WM_Result_OK;
}

WM_Result Plimb_CopyBytesToIram(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t count,
                                const uint8_t* bytes)
{
    uint32_t i;
    if (count > kIramLength || address > kIramLength - count) {
        WM_REPORT("(DMCU_IRAM_LENGTH >= byteCount)", "The data is too long.");
        return WM_Result_Failed;
    }
    SetBits(hwMgr, kRamAccess, 0x24u);
    ZYM_WriteRegister(hwMgr, kIramAddress, address);
    for (i = 0; i < count; ++i) {
        ZYM_WriteRegister(hwMgr, kIramData, bytes[i]);
    }
    return WM_Result_OK;
}

WM_Result Plimb_ProgramInterruptVectors(ZYM_HwMgr* hwMgr, uint32_t count, uint32_t first,
                                        const uint8_t* bytes)
{
    static const uint32_t kVectors[] = {0xFFF2, 0xFFF3, 0xFFF4, 0xFFF5, 0xFFF6,
                                        0xFFF7, 0xFFF8, 0xFFF9, 0xFFFE, 0xFFFF};
    size_t i;
    if (count % 4 != 0 || count < kVectorBlockBytes) {
        WM_REPORT(
            count % 4 != 0
                ? "(0 == (byteCount % 4))"
                : "(byteCount >= DMCU_ISR_ENTRY_ADDR - DMCU_ISR_START_ADDR + DMCU_ISR_ADDR_SIZE)",
            "Invalid size for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    if (first != kVectorStart) {
        WM_REPORT("(DMCU_ISR_START_ADDR == dmcuFirstVector)",
                  "Invalid starting address for interrupt vector initialization data.");
        return WM_Result_Failed;
    }
    OpenEramForWriting(hwMgr);
    ClearBits(hwMgr, kRamAccess, 1);
    for (i = 0; i < sizeof kVectors / sizeof kVectors[0]; ++i) {
        ZYM_WriteRegisterField(hwMgr, kEramAddress, 0xFFFFu, kVectors[i]);
        WriteEramByte(hwMgr, bytes[kVectors[i] - kVectorStart]);
    }
    return WM_Result_OK;
}

WM_Result Plimb_UploadDMCUFirmware(ZYM_HwMgr* hwMgr, const PlimbFirmwareImage* image)
{
    uint32_t i;
    for (i = 0; i < image->recordCount; ++i) {
        const PlimbFirmwareRecord* record = &image->records[i];
        WM_Result result;
        if (record->address < kVectorStart) {
            result = Plimb_CopyBytesToEram(hwMgr, record->address, record->byteCount,
                                           record->bytes);
            if (result != WM_Result_OK) {
                WM_REPORT("WM_Result_OK == result", "Failed to load DMCU firmware!");
                return result;
            }
        } else {
            result = Plimb_ProgramInterruptVectors(hwMgr, record->byteCount, record->address,
                                                   record->bytes);
            if (result != WM_Result_OK) {
                WM_REPORT("WM_Result_OK == result", "Failed to load SMC interrupt vectors!");
                return result;
            }
        }
    }
    return WM_Result_OK;
}

/* Start and stop. */

static void Plimb_InitializeABMHardware(ZYM_HwMgr* hwMgr)
{
    const uint32_t fraction = Plimb_GetBacklightFraction(hwMgr);
    ZYM_WriteRegister(hwMgr, kAbmConfig5, 0xC03);
    ZYM_WriteRegister(hwMgr, kAbmConfig5, 0xC01);
    ZYM_WriteRegister(hwMgr, kAbmConfig6, 0xC03);
    ZYM_WriteRegister(hwMgr, kAbmConfig6, 0xC01);
    ZYM_WriteRegister(hwMgr, kAbmConfig1, 0x601);
    ZYM_WriteRegister(hwMgr, kAbmConfig3, 0x10010001);
    ZYM_WriteRegisterField(hwMgr, kAbmConfig2, 0xF0000u, 1u << 17);
    ZYM_WriteRegisterField(hwMgr, kAbmConfig2, 0xF00u, 1u << 10);
    ZYM_WriteRegisterField(hwMgr, kAbmConfig2, 0xFu, 1u << 1);
    ZYM_WriteRegisterField(hwMgr, kBacklightCopy2, kLevelMask, fraction);
    ZYM_WriteRegisterField(hwMgr, kBacklightCopy1, kLevelMask, fraction);
    ZYM_WriteRegisterField(hwMgr, kAbmConfig4, 0x3FFu, 1u << 6);
    ZYM_WriteRegisterField(hwMgr, kAbmConfig4, 0x3FF0000u, 0x3AB0000u);
}

static WM_Result Plimb_ProgramIramParameters(ZYM_HwMgr* hwMgr)
{
    uint8_t block[Plimb_IramParameterBytes];
    uint32_t level = 0;
    uint32_t duty;
    size_t i;
    WM_VantaCtrl_GetBacklightLevel(hwMgr, &level);
    duty = Plimb_ConvertToPwmDuty(hwMgr, Plimb_ConvertLevelTo16Bit(level));
    duty = duty == 0 ? kDefaultDuty : duty;
    for (i = 0; i < sizeof block; ++i) {
        block[i] = plimbIramParameters[i];
    }
    block[170] = (uint8_t)(duty >> 8);
    block[171] = (uint8_t)duty;
    return Plimb_CopyBytesToIram(hwMgr, 0, sizeof block, block);
}

static WM_Result Plimb_StartDMCU(ZYM_HwMgr* hwMgr, uint32_t pipe)
{
    SetBits(hwMgr, kDmcuControl, 0xCu);
    ZYM_WriteRegisterField(hwMgr, kBacklightLevel, kLevelMask, Plimb_GetBacklightFraction(hwMgr));
    ZYM_WriteRegisterField(hwMgr, kCommand, 0xFFFF00u, pipe << 8);
    ClearBits(hwMgr, kDmcuControl, 1);
    return ZYM_WaitOnRegister(hwMgr, kDmcuStatus, 4, 4);
}

WM_Result Plimb_EnableABM(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm;
    WM_Result result;
    if (!ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 17))) {
        return WM_Result_NotImplemented;
    }
    if ((abm = AbmOf(hwMgr)) == NULL) {
        return WM_Result_Failed;
    }
    abm->pipe = 0;
    abm->userEnable = ZYM_ReadKey(hwMgr, "WM_UserGlowtrimEnable", 1);
    abm->userLevel = ZYM_ReadKey(hwMgr, "WM_UserGlowtrimLevel", 4);
    Plimb_InitializeABMHardware(hwMgr);
    SetBits(hwMgr, kDmcuControl, 0x10u);
    result = Plimb_UploadDMCUFirmware(hwMgr, &plimbDmcuFirmware);
    if (result != WM_Result_OK) {
        return result;
    }
    ZYM_WriteRegister(hwMgr, kIdentificationSelect, kIdentificationRequest);
    abm->dmcuIdentification = ZYM_ReadRegister(hwMgr, kIdentification);
    result = Plimb_ProgramIramParameters(hwMgr);
    if (result == WM_Result_OK) {
        result = Plimb_StartDMCU(hwMgr, abm->pipe);
    }
    if (result == WM_Result_OK) {
        abm->state = PlimbABM_Running;
    }
    return result;
}

WM_Result Plimb_DisableABM(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    WM_Result result = WM_Result_OK;
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    if (abm->state != PlimbABM_Stopped) {
        result = Plimb_StopDMCU(hwMgr);
    }
    abm->state = PlimbABM_Stopped;
    return result;
}

WM_Result TF_Plimb_DisableABM(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                              WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return Plimb_DisableABM(hwMgr);
}

WM_Result TF_Plimb_UpdateABMPipe(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                 WM_Result resultSoFar)
{
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return Plimb_UpdateABMPipe(hwMgr);
}

/* Pipes. */

WM_Result Plimb_SuspendABM(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL || abm->state != PlimbABM_Running) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    abm->state = PlimbABM_Suspended;
    if (abm->pipe != 0) {
        Plimb_SetABMPipe(hwMgr, PlimbABM_ParkedPipe, 0);
        abm->pipe = PlimbABM_ParkedPipe;
    }
    return WM_Result_OK;
}

WM_Result Plimb_ResumeABM(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL || abm->state != PlimbABM_Suspended) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    abm->state = PlimbABM_Running;
    if (abm->pipe != 0) {
        const uint32_t pipe = DisplayPipe(hwMgr);
        if (pipe != 0) {
            Plimb_SetABMPipe(hwMgr, pipe, 1);
        }
        abm->pipe = pipe;
    }
    return WM_Result_OK;
}

WM_Result Plimb_UpdateABMPipe(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    uint32_t pipe;
    if (abm == NULL || abm->state != PlimbABM_Running) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    pipe = DisplayPipe(hwMgr);
    if (pipe == 0 && (abm->pipe == 0 || abm->pipe == PlimbABM_ParkedPipe)) {
        abm->pipe = 0;
        return WM_Result_OK;
    }
    if (pipe != abm->pipe) {
        Plimb_SetABMPipe(hwMgr, pipe, 0);
        abm->pipe = pipe;
    }
    return WM_Result_OK;
}

WM_Result Plimb_RestoreABM(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL || abm->state != PlimbABM_Running) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    if (abm->pipe != 0 && abm->pipe != PlimbABM_ParkedPipe) {
        Plimb_SetABMPipe(hwMgr, PlimbABM_ParkedPipe, 0);
        ZYM_WaitOnRegister(hwMgr, kRampStatus, 0, 1);
    }
    abm->pipe = 0;
    return WM_Result_OK;
}

/* Glowtrim settings. */

WM_Result Plimb_GetABMSystemEnable(ZYM_HwMgr* hwMgr, uint32_t* enable)
{
    const PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    *enable = abm->systemEnable;
    return WM_Result_OK;
}

WM_Result Plimb_SetABMUserEnable(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    KIVO_WriteRegistry(hwMgr->pKIVO, "WM_UserGlowtrimEnable", enable);
    if (abm == NULL || abm->state != PlimbABM_Running || enable == abm->userEnable) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    abm->userEnable = enable;
    if (abm->userLevel != 0 && abm->systemEnable != 0) {
        SendGlowtrimLevel(hwMgr, enable != 0 ? abm->userLevel : 0);
    }
    return WM_Result_OK;
}

WM_Result Plimb_SetABMSystemEnable(ZYM_HwMgr* hwMgr, uint32_t enable)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL || abm->state != PlimbABM_Running || enable == abm->systemEnable) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    abm->systemEnable = enable;
    if (abm->userLevel != 0 && abm->userEnable != 0) {
        SendGlowtrimLevel(hwMgr, enable != 0 ? abm->userLevel : 0);
    }
    return WM_Result_OK;
}

WM_Result Plimb_SetABMUserLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    if (abm->state == PlimbABM_Running) {
        if (level == abm->userLevel) {
            return WM_Result_OK;
        }
        if (abm->systemEnable != 0 && abm->userEnable != 0) {
            SendGlowtrimLevel(hwMgr, level);
        }
        abm->userLevel = level;
    }
    KIVO_WriteRegistry(hwMgr->pKIVO, "WM_UserGlowtrimLevel", level);
    return WM_Result_OK;
}

WM_Result Plimb_GetABMUserLevel(ZYM_HwMgr* hwMgr, uint32_t* level)
{
    const PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    *level = abm->userLevel;
    return WM_Result_OK;
}

WM_Result Plimb_GetABMLevelCount(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    (void)hwMgr;
    *count = PlimbABM_LevelCount;
    return WM_Result_OK;
}

/* The backlight. */

static void Plimb_SetBacklightLevelDirect(ZYM_HwMgr* hwMgr, uint32_t level)
{
    const uint32_t pipe = DisplayPipe(hwMgr);
    const uint32_t level16 = Plimb_ConvertLevelTo16Bit(level);
    if (pipe == 0) {
        return;
    }
    ZYM_WriteRegisterField(hwMgr, kBacklightLevel, kLevelMask, level16);
    ZYM_WriteRegisterField(hwMgr, kPwmUpdate, 0xE0000u, ((pipe - 1) & 7u) << 17);
    SetBits(hwMgr, kPwmUpdate, 0x80000000u);
    SetBits(hwMgr, kPwmUpdate, 1);
    ZYM_WriteRegisterField(hwMgr, kPwmDuty, 0xFFFFu, Plimb_ConvertToPwmDuty(hwMgr, level16));
    ClearBits(hwMgr, kPwmUpdate, 1);
}

WM_Result Plimb_SetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t level)
{
    const PlimbABMData* abm = AbmOf(hwMgr);
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    level &= 0xFFu;
    if (abm->state == PlimbABM_Running) {
        const uint32_t level16 = Plimb_ConvertLevelTo16Bit(level);
        Plimb_SendCommand(hwMgr, kSetBacklightLevelCommand, 0, 0, &level16);
    } else {
        Plimb_SetBacklightLevelDirect(hwMgr, level);
    }
    /* The clock-gating level field of the same register carries the 8-bit level. */
    ZYM_WriteRegisterField(hwMgr, kLevelByteRegister, 0xFF00u, level << 8);
    return WM_Result_OK;
}

WM_Result Plimb_GetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t* level)
{
    const uint32_t value = ZYM_ReadRegister(hwMgr, kBacklightLevel) & kLevelMask;
    *level = value >= 0x10000 ? 255 : value >> 8;
    return WM_Result_OK;
}

WM_Result Plimb_SetBacklightPercent(ZYM_HwMgr* hwMgr, uint32_t percent)
{
    const PlimbABMData* abm = AbmOf(hwMgr);
    uint32_t fraction;
    uint8_t bytes[2];
    if (abm == NULL || abm->state != PlimbABM_Running) {
        return abm == NULL ? WM_Result_Failed : WM_Result_OK;
    }
    fraction = ((percent << 16) / 100) & 0xFFFFu;
    bytes[0] = (uint8_t)(fraction >> 8);
    bytes[1] = (uint8_t)fraction;
    return Plimb_CopyBytesToIram(hwMgr, 6, sizeof bytes, bytes);
}

WM_Result Plimb_SaveRestoreBacklightRegisters(ZYM_HwMgr* hwMgr)
{
    PlimbABMData* abm = AbmOf(hwMgr);
    uint32_t levelByte;
    if (abm == NULL) {
        return WM_Result_Failed;
    }
    if ((ZYM_ReadRegister(hwMgr, kPwmDuty) & 0xFFFFu) != 0) {
        abm->savedPwmDuty = ZYM_ReadRegister(hwMgr, kPwmDuty);
        abm->savedPwmControl = ZYM_ReadRegister(hwMgr, kPwmControl);
        abm->savedPwmPeriod = ZYM_ReadRegister(hwMgr, kPwmPeriod);
        abm->savedPwmHigh = ZYM_ReadRegister(hwMgr, kPwmHigh) >> 16;
    } else if (abm->savedPwmDuty != 0) {
        ZYM_WriteRegister(hwMgr, kPwmDuty, abm->savedPwmDuty);
        ZYM_WriteRegister(hwMgr, kPwmControl, abm->savedPwmControl);
        ZYM_WriteRegister(hwMgr, kPwmPeriod, abm->savedPwmPeriod);
        ZYM_WriteRegisterField(hwMgr, kPwmHigh, 0xFFFF0000u, abm->savedPwmHigh << 16);
    }
    levelByte = (ZYM_ReadRegister(hwMgr, kLevelByteRegister) >> 8) & 0xFFu;
    if (levelByte != 0) {
        abm->savedLevelByte = levelByte;
    } else {
        SetBits(hwMgr, kLevelByteRegister, abm->savedLevelByte << 8);
    }
    SetBits(hwMgr, kPwmDuty, 0x80000000u);
    return WM_Result_OK;
}
