#include "pravik/powerstate/common/smc_firmware.h"

#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/smc_ram.h"

enum {
    kCodeStart = 0x100,
    kVectorsStart = 0xFFC0,
    kVectorsLength = 64,
    kLongestCode = 31212,
    kOrlinVersion = 0x12F,
    kAmbrelVersion = 0x217,
    kSoftRegisters = 0x134,
    kStateTable = 0x7000,
    /* Chosen: the MC register table (388 bytes) after the 1304-byte state table, the fan table
     * (36 bytes) after it. */
    kMCRegisterTable = 0x7520,
    kFanTable = 0x76B0,
    kFarvaleVersion = 0x324
};

#define HEADER(version) {version, kSoftRegisters, kStateTable, kFanTable, kMCRegisterTable, 0, 0, 0}

const ZYM_SmcImageShape ZYM_SmcImageShapes[ZYM_SmcFirmwareImages] = {
    {23888, HEADER(kOrlinVersion)},
    {24330, HEADER(kOrlinVersion)},
    {24351, HEADER(kOrlinVersion)},
    {25079, HEADER(kOrlinVersion)},
    {24839, HEADER(kAmbrelVersion)},
    {24667, HEADER(kAmbrelVersion)},
    {24509, HEADER(kAmbrelVersion)},
    {31212, {kFarvaleVersion, 0x138, 0xB284, 0x1F4, 0xA800, 0x218, 0x698, 0x70DC}},
};

#undef HEADER

typedef struct PlaceholderImage {
    uint8_t code[kLongestCode];
    uint8_t vectors[kVectorsLength];
    ZYM_SmcFirmwareSection sections[2];
    ZYM_SmcFirmware firmware;
} PlaceholderImage;

static PlaceholderImage g_images[ZYM_SmcFirmwareImages];

/* A header word only some images have. */
static void PutWordGiven(uint8_t* bytes, uint32_t offset, uint32_t value)
{
    if (value != 0) {
        ZYM_SmcPutBigEndianDword(bytes, offset, value);
    }
}

static void PlaceOwnSections(PlaceholderImage* image, uint32_t codeLength)
{
    image->sections[0].startAddress = kCodeStart;
    image->sections[0].length = codeLength;
    image->sections[0].bytes = image->code;
    image->sections[1].startAddress = kVectorsStart;
    image->sections[1].length = kVectorsLength;
    image->sections[1].bytes = image->vectors;
}

/* The header, then a filler that tells the images apart; every vector points at the code. */
static void Build(PlaceholderImage* image, uint32_t index)
{
    const ZYM_SmcImageShape* shape = &ZYM_SmcImageShapes[index];
    uint32_t i;
    for (i = 0; i < shape->codeLength; ++i) {
        image->code[i] = (uint8_t)(i * 7u + index);
    }
    for (i = 0; i < 0x24; ++i) {
        image->code[i] = 0;
    }
    ZYM_SmcPutBigEndianDword(image->code, ZYM_SmcHeaderVersion, shape->header.version);
    ZYM_SmcPutBigEndianDword(image->code, ZYM_SmcHeaderSoftRegisters, shape->header.softRegisters);
    ZYM_SmcPutBigEndianDword(image->code, ZYM_SmcHeaderStateTable, shape->header.stateTable);
    ZYM_SmcPutBigEndianDword(image->code, ZYM_SmcHeaderFanTable, shape->header.fanTable);
    ZYM_SmcPutBigEndianDword(image->code, ZYM_SmcHeaderMCRegisterTable,
                             shape->header.mcRegisterTable);
    PutWordGiven(image->code, ZYM_SmcHeaderCacConfigTable, shape->header.cacConfigTable);
    PutWordGiven(image->code, ZYM_SmcHeaderArbTable, shape->header.arbTable);
    PutWordGiven(image->code, ZYM_SmcHeaderSpllTable, shape->header.spllTable);
    for (i = 0; i < kVectorsLength; i += 4) {
        ZYM_SmcPutBigEndianDword(image->vectors, i, kCodeStart);
    }
    PlaceOwnSections(image, shape->codeLength);
    image->firmware.numberOfSections = 2;
    image->firmware.sections = image->sections;
}

const ZYM_SmcFirmware* ZYM_GetSmcFirmware(uint32_t image)
{
    if (image >= ZYM_SmcFirmwareImages) {
        return NULL;
    }
    if (g_images[image].firmware.numberOfSections == 0) {
        Build(&g_images[image], image);
    }
    return &g_images[image].firmware;
}

WM_Result ZYM_UploadSmcImage(ZYM_HwMgr* hwMgr, const ZYM_SmcLoader* loader, uint32_t image)
{
    loader->reset(hwMgr);
    loader->stopClock(hwMgr);
    return loader->upload(hwMgr, ZYM_GetSmcFirmware(image), ZYM_DpmRecordOf(hwMgr)->smcRamLimit);
}

enum { kOrlinImages = ZYM_OrlinImage0 + 1, kFarvaleImages = ZYM_FarvaleImage + 1 };

static void OverrideImages(uint32_t first, uint32_t end, const ZYM_SmcFirmwareSection* code,
                           const ZYM_SmcFirmwareSection* vectors)
{
    uint32_t image;
    for (image = first; image < end; ++image) {
        ZYM_GetSmcFirmware(image);
        if (code != NULL) {
            g_images[image].sections[0] = *code;
        }
        if (vectors != NULL) {
            g_images[image].sections[1] = *vectors;
        }
    }
}

static void RestoreImages(uint32_t first, uint32_t end)
{
    uint32_t image;
    for (image = first; image < end; ++image) {
        ZYM_GetSmcFirmware(image);
        PlaceOwnSections(&g_images[image], ZYM_SmcImageShapes[image].codeLength);
    }
}

void ZYM_OverrideOrlinFirmware(const ZYM_SmcFirmwareSection* code,
                               const ZYM_SmcFirmwareSection* vectors)
{
    OverrideImages(0, kOrlinImages, code, vectors);
}

void ZYM_RestoreOrlinFirmware(void)
{
    RestoreImages(0, kOrlinImages);
}

void ZYM_OverrideAmbrelAndFarvaleFirmware(const ZYM_SmcFirmwareSection* code,
                                          const ZYM_SmcFirmwareSection* vectors)
{
    OverrideImages(ZYM_AmbrelImage20, kFarvaleImages, code, vectors);
}

void ZYM_RestoreAmbrelAndFarvaleFirmware(void)
{
    RestoreImages(ZYM_AmbrelImage20, kFarvaleImages);
}
