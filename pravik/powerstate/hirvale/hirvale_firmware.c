/* The built-in SMC image of the Hirvale GPUs: a placeholder of the real size whose header
 * gives the real table addresses; the rest is a filler. */
#include "pravik/powerstate/hirvale/hirvale_smc.h"

enum { kHeaderLength = 0x100 };

static uint8_t g_builtInImage[HirvaleSmc_FirmwareLength];

ZylHirvaleSmcFirmware SmcFirmwareDescriptor = {
    1, {{HirvaleSmc_FirmwareStart, HirvaleSmc_FirmwareLength, g_builtInImage}, {0, 0, 0}}};

static void PutDword(uint32_t smcAddress, uint32_t value)
{
    uint8_t* bytes = g_builtInImage + (smcAddress - HirvaleSmc_FirmwareStart);
    bytes[0] = (uint8_t)(value >> 24);
    bytes[1] = (uint8_t)(value >> 16);
    bytes[2] = (uint8_t)(value >> 8);
    bytes[3] = (uint8_t)value;
}

static void Build(void)
{
    uint32_t i;
    for (i = kHeaderLength; i < HirvaleSmc_FirmwareLength; ++i) {
        g_builtInImage[i] = (uint8_t)(i * 13u + 7u);
    }
    PutDword(HirvaleSmc_HeaderVersion, HirvaleImage_Version);
    PutDword(HirvaleSmc_HeaderEntryPoint, HirvaleSmc_EntryPoint);
    PutDword(HirvaleSmc_HeaderSoftRegisters, HirvaleImage_SoftRegisters);
    PutDword(HirvaleSmc_HeaderDpmTable, HirvaleImage_DpmTable);
    PutDword(HirvaleSmc_HeaderFanTable, HirvaleImage_FanTable);
    PutDword(HirvaleSmc_HeaderCacConfigTable, HirvaleImage_CacConfigTable);
    PutDword(HirvaleSmc_HeaderMcRegisterTable, HirvaleImage_McRegisterTable);
    PutDword(HirvaleSmc_HeaderArbTable, HirvaleImage_ArbTable);
    PutDword(HirvaleSmc_HeaderPmFuseTable, HirvaleImage_PmFuseTable);
}

const ZylHirvaleSmcFirmware* ZylHirvale_GetSmcFirmware(void)
{
    if (g_builtInImage[HirvaleSmc_HeaderEntryPoint - HirvaleSmc_FirmwareStart + 2] == 0) {
        Build();
    }
    return &SmcFirmwareDescriptor;
}
