/* SMC firmware: an image's sections and header words, and the images of the Orlin, Ambrel and
 * Farvale back ends. The images themselves are not part of this library: each is a placeholder
 * of the real image's size and section layout (code and data at 0x100, 64 bytes of interrupt
 * vectors at 0xFFC0) whose header holds the real header words; the SMC tables' addresses the
 * header must also give are chosen in one table here. */
#ifndef PRAVIK_POWERSTATE_COMMON_SMC_FIRMWARE_H
#define PRAVIK_POWERSTATE_COMMON_SMC_FIRMWARE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Firmware header words at this SMC address (big-endian). */
enum {
    ZYM_SmcFirmwareHeader = 0x100,
    ZYM_SmcHeaderVersion = 0x00,
    ZYM_SmcHeaderSoftRegisters = 0x08,
    ZYM_SmcHeaderStateTable = 0x0C,
    ZYM_SmcHeaderFanTable = 0x10,
    ZYM_SmcHeaderMCRegisterTable = 0x20,
    ZYM_SmcHeaderCacConfigTable = 0x14,
    ZYM_SmcHeaderArbTable = 0x2C,
    ZYM_SmcHeaderSpllTable = 0x30
};

/* A firmware image: RAM sections, and a section at 0xFFC0 or above of interrupt vectors. */
typedef struct ZYM_SmcFirmwareSection {
    uint32_t startAddress;
    uint32_t length; /* bytes */
    const uint8_t* bytes;
} ZYM_SmcFirmwareSection;

typedef struct ZYM_SmcFirmware {
    uint32_t numberOfSections;
    const ZYM_SmcFirmwareSection* sections;
} ZYM_SmcFirmware;

/* The images by chip: Orlin from revision 60, 40 to 59, 20 to 39, below 20; Ambrel 20 to 39,
 * 40 to 59, from 60; Farvale. */
enum {
    ZYM_OrlinImage60,
    ZYM_OrlinImage40,
    ZYM_OrlinImage20,
    ZYM_OrlinImage0,
    ZYM_AmbrelImage20,
    ZYM_AmbrelImage40,
    ZYM_AmbrelImage60,
    ZYM_FarvaleImage,
    ZYM_SmcFirmwareImages
};

/* The header words of an image, SMC addresses. */
typedef struct ZYM_SmcImageHeader {
    uint32_t version;
    uint32_t softRegisters;
    uint32_t stateTable;
    uint32_t fanTable;
    uint32_t mcRegisterTable;
    /* Only in the Farvale header; 0 elsewhere. */
    uint32_t cacConfigTable;
    uint32_t arbTable;
    uint32_t spllTable;
} ZYM_SmcImageHeader;

typedef struct ZYM_SmcImageShape {
    uint32_t codeLength; /* bytes of the section at 0x100 */
    ZYM_SmcImageHeader header;
} ZYM_SmcImageShape;

extern const ZYM_SmcImageShape ZYM_SmcImageShapes[ZYM_SmcFirmwareImages];

/* The image's two sections; null for an index past the table. */
const ZYM_SmcFirmware* ZYM_GetSmcFirmware(uint32_t image);

/* How a back end takes its SMC out of run, stops its clock and loads an image into its RAM
 * below the limit. */
typedef struct ZYM_SmcLoader {
    WM_Result (*reset)(ZYM_HwMgr* hwMgr);
    WM_Result (*stopClock)(ZYM_HwMgr* hwMgr);
    WM_Result (*upload)(ZYM_HwMgr* hwMgr, const ZYM_SmcFirmware* firmware, uint16_t limit);
} ZYM_SmcLoader;

/* The SMC reset, its clock stopped and the image uploaded below the DPM record's SMC RAM
 * limit. */
WM_Result ZYM_UploadSmcImage(ZYM_HwMgr* hwMgr, const ZYM_SmcLoader* loader, uint32_t image);

/* The four Orlin images' sections are replaced by an override's (the SMC microcode of a file):
 * a null section keeps the one in place. The bytes must stay until the override is restored. */
void ZYM_OverrideOrlinFirmware(const ZYM_SmcFirmwareSection* code,
                               const ZYM_SmcFirmwareSection* vectors);
/* The four Orlin images' own sections again. */
void ZYM_RestoreOrlinFirmware(void);
/* The same for the three Ambrel images and the Farvale image. */
void ZYM_OverrideAmbrelAndFarvaleFirmware(const ZYM_SmcFirmwareSection* code,
                                          const ZYM_SmcFirmwareSection* vectors);
void ZYM_RestoreAmbrelAndFarvaleFirmware(void);

#ifdef __cplusplus
}
#endif

#endif
