/* pravik: exports that work on a whole device (device_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_DEVICE_H
#define PRAVIK_FRAME_PRAVIK_DEVICE_H

#include "pravik/frame/pravik_types.h"

/* Builds every control of the device that its family has, in a fixed order; 1 when a control
   getter failed with an error (its line on the Error stream), which ends the order there. */
PRAVIK_API ExportResult PRAVIK_DEVICE_LoadAllControls(DeviceHandle handle);

/* Flags of PRAVIK_InitializeDevice, done in this order. */
#define PRAVIK_INIT_POST_IF_NEEDED 0x01u  /* post the ASIC first if it needs it */
#define PRAVIK_INIT_ENABLE_DECODING 0x02u /* I/O, memory and bus-master enables */
/* Only the first present of these three is done, in this order of precedence: */
#define PRAVIK_INIT_MARK_ONLY 0x10u    /* only mark the ASIC as initialised */
#define PRAVIK_INIT_ASIC 0x04u         /* run the ASIC initialisation library */
#define PRAVIK_INIT_FOR_WATTMODE 0x20u /* as 0x04 when the device needs it */
#define PRAVIK_INIT_FORCE 0x08u        /* run it even when the ASIC is marked */

/* 0, or 1 when a step failed (its line on the Error stream). */
PRAVIK_API ExportResult PRAVIK_InitializeDevice(DeviceHandle handle, uint32_t flags);
/* Bits 0x1, 0x2, 0x4 and 0x8 of the device's initialisation status (0x8: its video BIOS image
   names another device id). */
PRAVIK_API ExportResult PRAVIK_GetDeviceInitializationStatus(DeviceHandle handle,
                                                             uint32_t* status);

/* Items of PRAVIK_GetDeviceInfo; another item returns 1. */
#define PRAVIK_DEVICE_INFO_DEVICE_ID 1u
#define PRAVIK_DEVICE_INFO_VENDOR_ID 2u
#define PRAVIK_DEVICE_INFO_SUBSYSTEM_ID 3u
#define PRAVIK_DEVICE_INFO_SUBSYSTEM_VENDOR_ID 4u
#define PRAVIK_DEVICE_INFO_BUS_INTERFACE 5u /* 0x10 PCI Express, 2 AGP, 0 neither */
#define PRAVIK_DEVICE_INFO_BUS 6u
#define PRAVIK_DEVICE_INFO_DEVICE 7u
#define PRAVIK_DEVICE_INFO_FUNCTION 8u
#define PRAVIK_DEVICE_INFO_REVISION_ID 9u
#define PRAVIK_DEVICE_INFO_KIND 10u /* 1 integrated GPU, 2 discrete GPU, 3 north bridge only */
/* The ASIC family: 2 Orlin, 3 Pashel, 4 Kettar, 5 Vimble, 6 Morvane, 7 Quist, 8 Felvo,
   9 Nambre, 10 Saquel, 11 Borrak, 12 Ostrel, 13 Lumet, 14 Quarn, 15 Ziben, 16 Varrow, 17 Glent,
   18 Hobrin, 19 Ruxon, 20 the second Ruxon ids, 21 Moxen, 22 Tezlin, 23 Yarrel; 0 for none. */
#define PRAVIK_DEVICE_INFO_FAMILY 11u
PRAVIK_API ExportResult PRAVIK_GetDeviceInfo(DeviceHandle handle, uint32_t item,
                                             uint32_t* value);

/* The display driver's registry value and key of the device; 1 where there is no driver. */
PRAVIK_API ExportResult PRAVIK_QueryRegistryEntry(DeviceHandle handle, const char* valueName,
                                                  uint32_t* value);
PRAVIK_API ExportResult PRAVIK_QueryRegistryPath(DeviceHandle handle, char* buffer,
                                                 uint32_t size);

/* The board's identity from its video BIOS image (the board name from PRAVIK_OverrideBoardID
   when it was set before the device first needed it), into buffers of these sizes, zero
   padded; 1 for a device without a board-id control: one without a video BIOS image, and
   every Tezlin and Yarrel device (their families have no board-id control). */
#define PRAVIK_BOARD_ID_SIZE 8u
#define PRAVIK_ASIC_TYPE_SIZE 16u
#define PRAVIK_PRODUCT_NAME_SIZE 256u
PRAVIK_API ExportResult PRAVIK_GetBoardID(DeviceHandle handle, char* boardId);
PRAVIK_API ExportResult PRAVIK_GetASICType(DeviceHandle handle, char* asicType);
PRAVIK_API ExportResult PRAVIK_GetProductName(DeviceHandle handle, char* productName);
/* The device's identification text: ids and location, then "(<board>-<ASIC type>)" when its
   video BIOS image gives a board name that starts with B or C (nothing for another name), or
   "No VBIOS" for a device without a board-id control: one without an image, and every Tezlin
   and Yarrel device, whose image may well be valid. */
PRAVIK_API ExportResult PRAVIK_GetDeviceIDString(DeviceHandle handle, char* buffer,
                                                 uint32_t size);
PRAVIK_API ExportResult PRAVIK_GetDeviceID(DeviceHandle handle, uint16_t* deviceId);
/* The family's revision 0 to 7, or 8 for any other (the families that read none). */
PRAVIK_API ExportResult PRAVIK_GetASICRevisionId(DeviceHandle handle, uint32_t* revision);
/* Loads the SDMA engine's microcode; its version text is cut to PRAVIK_SDMA_VERSION_SIZE bytes
   with its terminator, and versionText must have room for them. 1 without an SDMA engine. */
#define PRAVIK_SDMA_VERSION_SIZE 256u
PRAVIK_API ExportResult PRAVIK_LoadSDMAUcode(DeviceHandle handle, char* versionText);

#endif /* PRAVIK_FRAME_PRAVIK_DEVICE_H */
