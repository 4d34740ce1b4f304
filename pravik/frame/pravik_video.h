/* pravik: a device's video engines: the PLLs of the video decoder (QVX, VCLK and DCLK) and the
   video encoder (QVN), the decoder's and encoder's status, the decoder's error counter and the
   ACP block's status (video_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_VIDEO_H
#define PRAVIK_FRAME_PRAVIK_VIDEO_H

#include "pravik/frame/pravik_types.h"

/* The PLL exports come in pairs, QVX for the decoder's PLL and QVN for the encoder's; clocks are
   in 10 kHz. They return 0 when the PLL's operation succeeds, 1 when it fails or the device has
   no such PLL. Setting the clocks picks by flags bit 0x20 (first clock counts first), else 0x10
   (second clock first), else the smallest summed deviation; *clock1Set and *clock2Set are the
   clocks reached. With both clocks non-zero the display driver's power-state path is told of
   them too (its answer does not count). The spread-spectrum status is 1 on, 2 off, and 4 when
   the PLL has none or cannot say, which the Get exports report with result 0; the Set exports
   take 1 or 2 (another status returns 1). UpdateUPLL programs the chip when bit 0 of
   updateAsic is set. */
PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLVCO(DeviceHandle handle, uint32_t* vco);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLVCO(DeviceHandle handle, uint32_t* vco);
PRAVIK_API ExportResult PRAVIK_QVX_UpdateUPLL(DeviceHandle handle, uint32_t updateAsic);
PRAVIK_API ExportResult PRAVIK_QVN_UpdateQVNPLL(DeviceHandle handle, uint32_t updateAsic);
PRAVIK_API ExportResult PRAVIK_QVX_SetQVXCLK(DeviceHandle handle, uint32_t clock1,
                                             uint32_t* clock1Set, uint32_t clock2,
                                             uint32_t* clock2Set, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_QVN_SetQVNCLK(DeviceHandle handle, uint32_t clock1,
                                             uint32_t* clock1Set, uint32_t clock2,
                                             uint32_t* clock2Set, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_QVX_GetQVXCLK(DeviceHandle handle, uint32_t* clock1,
                                             uint32_t* clock2);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNCLK(DeviceHandle handle, uint32_t* clock1,
                                             uint32_t* clock2);
PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLMaxVCO(DeviceHandle handle, uint32_t maxVco);
PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLMaxVCO(DeviceHandle handle, uint32_t maxVco);
PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLMaxVCO(DeviceHandle handle, uint32_t* maxVco);
PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                               uint32_t* status);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t* status);
PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                               uint32_t status);
PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLSpreadSpectrumStatus(DeviceHandle handle,
                                                                 uint32_t status);
PRAVIK_API ExportResult PRAVIK_QVX_SetUPLLSpreadSpectrum(DeviceHandle handle,
                                                         uint32_t modulationKHz,
                                                         double depthPercent);
PRAVIK_API ExportResult PRAVIK_QVN_SetQVNPLLSpreadSpectrum(DeviceHandle handle,
                                                           uint32_t modulationKHz,
                                                           double depthPercent);
PRAVIK_API ExportResult PRAVIK_QVX_GetUPLLSpreadSpectrum(DeviceHandle handle,
                                                         uint32_t* modulationKHz,
                                                         double* depthPercent);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNPLLSpreadSpectrum(DeviceHandle handle,
                                                           uint32_t* modulationKHz,
                                                           double* depthPercent);
PRAVIK_API ExportResult PRAVIK_QVX_SetQVXClockGating(DeviceHandle handle, uint32_t gatingFlags);
PRAVIK_API ExportResult PRAVIK_QVX_GetQVXClockGating(DeviceHandle handle, uint32_t* gatingFlags);

/* The decoder's error counting: command 0 enables it, 1 disables it, 2 counts a decode error
   the status shows, 3 resets the counter, 4 clears the error; another command returns 1.
   Counter index 0 is the only one. Status which 0: 1 when the engine's status can be read (0
   without the control, result 0); 1: 2 powered off, else 1 active, 0 idle; decoder only, 2: 2
   when a decode error is seen, else 0, and 3: 1 while counting, else 0. Another which returns 1
   with an Error line, and every which but 0 returns 1 without the control. ACP status which 0:
   1 on a device with an ACP block (Varrow, Moxen, Yarrel), else 0; which 1: 1 when the block is
   active, 0 when not, result 1 when it cannot be read; a device without the block returns 0
   and writes nothing. */
PRAVIK_API ExportResult PRAVIK_QVX_SetQVXControl(DeviceHandle handle, uint32_t command);
PRAVIK_API ExportResult PRAVIK_QVX_GetCounter(DeviceHandle handle, uint32_t index, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_QVX_GetQVXStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status);
PRAVIK_API ExportResult PRAVIK_QVN_GetQVNStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status);
PRAVIK_API ExportResult PRAVIK_ACP_GetACPStatus(DeviceHandle handle, uint32_t which,
                                                uint32_t* status);

#endif /* PRAVIK_FRAME_PRAVIK_VIDEO_H */
