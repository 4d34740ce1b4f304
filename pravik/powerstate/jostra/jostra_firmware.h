/* The SMC firmware images of the Orlin, Ambrel and Farvale back ends. The images themselves are not
 * part of this library: each is a placeholder of the real image's size and section layout
 * (code and data at 0x100, 64 bytes of interrupt vectors at 0xFFC0) whose header holds the
 * real header words; the SMC tables' addresses the header must also give are chosen in one
 * table here. */
#ifndef PRAVIK_POWERSTATE_JOSTRA_FIRMWARE_H
#define PRAVIK_POWERSTATE_JOSTRA_FIRMWARE_H

#include <stdint.h>

#include "pravik/powerstate/jostra/jostra_smc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The images by chip: Orlin from revision 60, 40 to 59, 20 to 39, below 20; Ambrel 20 to 39,
 * 40 to 59, from 60; Farvale. */
enum {
    ZylJostra_OrlinImage60,
    ZylJostra_OrlinImage40,
    ZylJostra_OrlinImage20,
    ZylJostra_OrlinImage0,
    ZylJostra_AmbrelImage20,
    ZylJostra_AmbrelImage40,
    ZylJostra_AmbrelImage60,
    ZylJostra_FarvaleImage,
    ZylJostra_FirmwareImages
};

/* The header words of an image, SMC addresses. */
typedef struct ZylJostraFirmwareHeader {
    uint32_t version;
    uint32_t softRegisters;
    uint32_t stateTable;
    uint32_t fanTable;
    uint32_t mcRegisterTable;
    /* Only in the Farvale header; 0 elsewhere. */
    uint32_t cacConfigTable;
    uint32_t arbTable;
    uint32_t spllTable;
} ZylJostraFirmwareHeader;

typedef struct ZylJostraFirmwareImage {
    uint32_t codeLength; /* bytes of the section at 0x100 */
    ZylJostraFirmwareHeader header;
} ZylJostraFirmwareImage;

extern const ZylJostraFirmwareImage ZylJostra_FirmwareImageTable[ZylJostra_FirmwareImages];

/* The image's two sections; null for an index past the table. */
const ZylJostraFirmware* ZylJostra_GetFirmware(uint32_t image);

/* The four Orlin images' sections are replaced by an override's (the SMC microcode of a file):
 * a null section keeps the one in place. The bytes must stay until the override is restored. */
void ZylJostra_OverrideOrlinFirmware(const ZylJostraFirmwareSection* code,
                                     const ZylJostraFirmwareSection* vectors);
/* The four Orlin images' own sections again. */
void ZylJostra_RestoreOrlinFirmware(void);
/* The same for the three Ambrel images and the Farvale image. */
void ZylJostra_OverrideAmbrelAndFarvaleFirmware(const ZylJostraFirmwareSection* code,
                                                const ZylJostraFirmwareSection* vectors);
void ZylJostra_RestoreAmbrelAndFarvaleFirmware(void);

#ifdef __cplusplus
}
#endif

#endif
