/* The SMC of the Quillet-generation GPUs: the power-management microcontroller with its own
 * big-endian RAM, reached through the address and data registers 0x80 and 0x81, started and
 * stopped through its control register 0x82 and spoken to one message byte at a time through
 * 0x83. Addresses are 4-byte aligned and every access is checked against the back end's RAM
 * limit before anything is written. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_SMC_H
#define PRAVIK_POWERSTATE_JOSTRA_SMC_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    JostraSmc_RamAddressRegister = 0x80,
    JostraSmc_RamDataRegister = 0x81,
    JostraSmc_ControlRegister = 0x82,
    JostraSmc_MessageRegister = 0x83,
    JostraSmc_FirstVectorRegister = 0x86,
    JostraSmc_VectorCount = 10,
    /* SMC addresses of the vectors, and where the image's vector sections start. */
    JostraSmc_FirstVectorAddress = 0xFFD8,
    JostraSmc_VectorSectionStart = 0xFFC0
};

/* Bits of the control register. */
enum { JostraSmc_Run = 1u << 0, JostraSmc_StopMode = 1u << 2, JostraSmc_ClockEnable = 1u << 11 };

/* Messages of the host. */
enum {
    JostraSmc_Halt = 16,
    JostraSmc_Resume = 17,
    JostraSmc_ForceLowest = 21,
    JostraSmc_SwitchToSwState = 32,
    JostraSmc_SwitchToInitialState = 64,
    JostraSmc_ReleaseForcedLevel = 65
};

enum { WMSMC_Result_OK = 1, WMSMC_Result_NotRunning = 0xFF };

/* Firmware header words at this SMC address (big-endian). */
enum {
    JostraSmc_FirmwareHeader = 0x100,
    JostraSmc_HeaderVersion = 0x00,
    JostraSmc_HeaderSoftRegisters = 0x08,
    JostraSmc_HeaderStateTable = 0x0C,
    JostraSmc_HeaderFanTable = 0x10,
    JostraSmc_HeaderMCRegisterTable = 0x20,
    JostraSmc_HeaderCacConfigTable = 0x14,
    JostraSmc_HeaderArbTable = 0x2C,
    JostraSmc_HeaderSpllTable = 0x30
};

/* A firmware image: RAM sections, and a section at 0xFFC0 or above of interrupt vectors. */
typedef struct ZylJostraFirmwareSection {
    uint32_t startAddress;
    uint32_t length; /* bytes */
    const uint8_t* bytes;
} ZylJostraFirmwareSection;

typedef struct ZylJostraFirmware {
    uint32_t numberOfSections;
    const ZylJostraFirmwareSection* sections;
} ZylJostraFirmware;

/* How a back end reaches SMC RAM: the address set (checked against the limit) and the data
 * register. */
typedef struct ZylSmcRamPath {
    WM_Result (*setAddress)(ZYM_HwMgr* hwMgr, uint32_t smcAddress, uint32_t limit);
    uint32_t dataRegister;
} ZylSmcRamPath;

/* 1 when the dword address is aligned and its last byte below the limit; else the check's
 * report and 0. */
int ZylSmc_AddressInside(uint32_t smcAddress, uint32_t limit);
/* Bytes to SMC RAM from an aligned start, the copy's end below the limit: whole dwords packed
 * first byte highest, a tail of 1 to 3 bytes merged into the top of the next dword. */
WM_Result ZylSmc_CopyBytes(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcStartAddress,
                           const uint8_t* bytes, uint32_t byteCount, uint32_t limit);

/* The same from any start: an unaligned start's dword keeps its bytes before the start and
 * after the copied ones; only the copy's end is checked against the limit. */
WM_Result ZylSmc_CopyBytesAnywhere(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path,
                                   uint32_t smcStartAddress, const uint8_t* bytes,
                                   uint32_t byteCount, uint32_t limit);

/* A dword of SMC RAM over the path, once the address set has passed its checks. */
WM_Result ZylSmc_ReadDword(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcAddress,
                           uint32_t* value, uint32_t limit);
WM_Result ZylSmc_WriteDword(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path, uint32_t smcAddress,
                            uint32_t value, uint32_t limit);
/* A word of the SMC's own space through the address and data registers 0x80 and 0x81, and one
 * of its bits set or cleared; answers 1. */
uint32_t ZylSmc_ReadControlWord(ZYM_HwMgr* hwMgr, uint32_t address);
WM_Result ZylSmc_ChangeControlBit(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t bit, int set);

/* A firmware header word and where it goes in a back end's record (SIZE_MAX: read, not
 * kept); a failed read of a counting word fails the header. */
typedef struct ZylSmcHeaderField {
    uint32_t address;
    size_t target;
    int counts;
} ZylSmcHeaderField;

WM_Result ZylSmc_ReadHeaderFields(ZYM_HwMgr* hwMgr, const ZylSmcRamPath* path,
                                  const ZylSmcHeaderField* fields, size_t count, void* record,
                                  uint32_t limit);

/* Bit 0 of an access control register: the address moves on by a dword after each data
 * access. */
void ZylSmc_SetAutoIncrement(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister, int on);
/* A firmware section streamed into SMC RAM: the start address once, then the bytes as
 * big-endian dwords with the address auto-incremented; a length that is not a whole number of
 * dwords is reported and fails after the whole dwords. */
WM_Result ZylSmc_StreamSection(ZYM_HwMgr* hwMgr, uint32_t accessControlRegister,
                               uint32_t startAddress, const uint8_t* bytes, uint32_t byteCount);

WM_Result jostra_SetSmcSramAddress(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint16_t limit);
WM_Result jostra_CopyBytesToSmc(ZYM_HwMgr* hwMgr, uint16_t smcStartAddress, const uint8_t* bytes,
                                uint32_t byteCount, uint16_t limit);
WM_Result jostra_ReadSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t* value,
                                  uint16_t limit);
WM_Result jostra_WriteSmcSramDword(ZYM_HwMgr* hwMgr, uint16_t smcAddress, uint32_t value,
                                   uint16_t limit);
WM_Result jostra_ProgramInterruptVectors(ZYM_HwMgr* hwMgr, uint32_t smcStartAddress,
                                         const uint8_t* bytes, uint32_t byteCount);
WM_Result jostra_UploadSMCFirmware(ZYM_HwMgr* hwMgr, const ZylJostraFirmware* firmware,
                                   uint16_t limit);
WM_Result jostra_ClearSmcSram(ZYM_HwMgr* hwMgr, uint16_t limit);

WM_Result jostra_StartSmc(ZYM_HwMgr* hwMgr);
WM_Result jostra_ResetSmc(ZYM_HwMgr* hwMgr);
WM_Result jostra_StartSmcClock(ZYM_HwMgr* hwMgr);
WM_Result jostra_StopSmcClock(ZYM_HwMgr* hwMgr);
/* 1 when the SMC runs with its clock on. */
uint32_t jostra_IsSmcRunning(ZYM_HwMgr* hwMgr);
/* The SMC's answer; 0xFF at once, with nothing written, when it does not run. */
uint8_t jostra_SendMsgToSmc(ZYM_HwMgr* hwMgr, uint8_t message);
/* Waits for stop mode while the SMC runs; true in every case. */
uint32_t jostra_WaitForSmcInactive(ZYM_HwMgr* hwMgr);
/* The memory controller's microcode version (MC index 0x9F). */
WM_Result jostra_ReadMCUcodeVersion(ZYM_HwMgr* hwMgr, uint32_t* version);

#ifdef __cplusplus
}
#endif

#endif
