/*
 * Provides the SMC firmware image for a hardware revision, out of five images kept in static
 * storage. An image is built on its first request: filler bytes, the header with the table
 * addresses, then a section record pointing at the same buffer. A zero numberOfSections marks an
 * image not built yet, and that field decides whether a request builds or just returns. A caller
 * can put its own section in place of all five and later have the built ones restored.
 */
#include <stddef.h>

#include "pravik/powerstate/common/smc_ram.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"

enum { kImages = 5, kLongestImage = 61776, kHeaderLength = 0x50 };

/* The tables lie below the image, each after the one before with room to spare. */
const ZylGorvaleFirmwareHeader ZylGorvale_FirmwareHeader = {
    .version = 0x04520000,
    .softRegisters = 0x0400,
    .stateTable = 0x1000,
    .fanTable = 0x1C00,
    .cacConfigTable = 0x2000,
    .mcRegisterTable = 0x2800,
    .arbTable = 0x3000,
    .spllTable = 0x3400,
    .dteConfiguration = 0x3C00,
    .papmParameters = 0x3D00,
    .reservedTable = 0x3E00,
};

/* Borrak, Lumet, Ostrel, Quarn, Ziben. */
static const uint32_t kImageLengths[kImages] = {61776, 59116, 59612, 58540, 58228};
/* Each entry is the first revision of the next image, so a revision equal to
   ZylGorvale_RevisionLumet already takes image 1. The entries must ascend, because the search
   stops at the first one above the revision. The last image has no bound. */
static const uint32_t kRevisionEnds[kImages - 1] = {
    ZylGorvale_RevisionLumet, ZylGorvale_RevisionOstrel, ZylGorvale_RevisionQuarn,
    ZylGorvale_RevisionZiben};

/* The first twelve bytes every image begins with. */
static const uint8_t kImageStart[12] = {0x04, 0x52, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x01, 0x01, 0x00};

typedef struct PlaceholderImage {
    uint8_t bytes[kLongestImage];
    ZylGorvaleSmcFirmware firmware;
} PlaceholderImage;

static PlaceholderImage g_images[kImages];

static void PutHeader(uint8_t* bytes)
{
    const ZylGorvaleFirmwareHeader* header = &ZylGorvale_FirmwareHeader;
    uint32_t i;
    /* Clears all 0x50 bytes beyond the fixed start, so header words without a field below read as
       zero. */
    for (i = 0; i < kHeaderLength; ++i) {
        bytes[i] = i < sizeof(kImageStart) ? kImageStart[i] : 0;
    }
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderSoftRegisters, header->softRegisters);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderStateTable, header->stateTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderFanTable, header->fanTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderCacConfigTable, header->cacConfigTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderMcRegisterTable, header->mcRegisterTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderArbTable, header->arbTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderSpllTable, header->spllTable);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderDteConfiguration, header->dteConfiguration);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderPapmParameters, header->papmParameters);
    ZYM_SmcPutBigEndianDword(bytes, GorvaleSmc_HeaderReservedTable, header->reservedTable);
}

/* The header, then a filler that tells the images apart. */
static void Build(PlaceholderImage* image, uint32_t index)
{
    uint32_t i;
    for (i = kHeaderLength; i < kImageLengths[index]; ++i) {
        /* The sum wraps to a byte: at offset 0x50 (80) image 0 holds 0x70, the low byte of 880,
           and image 1 holds 0x71. */
        image->bytes[i] = (uint8_t)(i * 11u + index);
    }
    PutHeader(image->bytes);
    image->firmware.numberOfSections = 1;
    image->firmware.section.startAddress = ZylGorvale_FirmwareStart;
    image->firmware.section.byteCount = kImageLengths[index];
    /* Points into the static record, so callers may keep the pointer and must not free it. */
    image->firmware.section.bytes = image->bytes;
}

static uint32_t ImageOfRevision(uint32_t hwRevision)
{
    uint32_t index = 0;
    while (index < kImages - 1 && hwRevision >= kRevisionEnds[index]) {
        ++index;
    }
    return index;
}

const ZylGorvaleSmcFirmware* ZylGorvale_GetSmcFirmware(uint32_t hwRevision)
{
    PlaceholderImage* image = &g_images[ImageOfRevision(hwRevision)];
    if (image->firmware.numberOfSections == 0) {
        Build(image, ImageOfRevision(hwRevision));
    }
    return &image->firmware;
}

/* Copies the section record but not the bytes it points to, so the caller's buffer must stay valid
   until the images are restored. */
void ZylGorvale_OverrideSmcFirmware(const ZylGorvaleSmcFirmwareSection* code)
{
    uint32_t index;
    for (index = 0; index < kImages; ++index) {
        /* An unbuilt image has to be built first. Otherwise the next request would find
           numberOfSections at zero, build it and overwrite the section set here. */
        if (g_images[index].firmware.numberOfSections == 0) {
            Build(&g_images[index], index);
        }
        g_images[index].firmware.section = *code;
    }
}

/* Rebuilds regardless of the built mark, which points each section back at its own buffer. */
void ZylGorvale_RestoreSmcFirmware(void)
{
    uint32_t index;
    for (index = 0; index < kImages; ++index) {
        Build(&g_images[index], index);
    }
}
