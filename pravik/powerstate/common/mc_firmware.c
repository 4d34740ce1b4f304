/*
 * Loads memory controller firmware through registers: optional IO settings first, then indexed
 * register pairs, then the microcode words, followed by a wait for the loaded flag. If the
 * sequencer is already running, its channel setting is changed for the duration and put back
 * afterwards. A second part builds a generated firmware image in storage owned by the caller, in
 * the same form the loader takes.
 */
#include "pravik/powerstate/common/mc_firmware.h"

#include <stddef.h>

#include "pravik/powerstate/common/wmregaccess.h"

enum {
    kMCIndex = 0xA91,
    kMCData = 0xA92,
    kSequencerControl = 0xA32,
    kSequencerRunning = 1u << 0,
    kMicrocodePort = 0xA33,
    kSequencerStatus = 0xA74,
    kSkipIoSettings = 1u << 10,
    kFirmwareLoaded = 1u << 8,
    kSequencerChannels = 0x82B
};

static void WriteMCIndexed(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t value)
{
    ZYM_WriteRegister(hwMgr, kMCIndex, index);
    ZYM_WriteRegister(hwMgr, kMCData, value);
}

static void ProgramIoSettings(ZYM_HwMgr* hwMgr, const ZYM_MCFirmware* firmware, uint32_t highest)
{
    uint32_t i;
    for (i = 0; i < firmware->ioCount; ++i) {
        const ZYM_MCIoEntry* entry = &firmware->ioTable[i];
        const uint32_t chosen =
            highest < firmware->clockThreshold ? entry->belowThreshold : entry->atOrAboveThreshold;
        uint32_t current;
        /* The index selected here serves both the read and the write back. Bits in keepMask stay
           as the hardware has them: chosen 0x1234, current 0xABCD and keepMask 0xFF00 give 0xAB34.
           A highest clock equal to the threshold uses the atOrAboveThreshold value. */
        ZYM_WriteRegister(hwMgr, kMCIndex, entry->index);
        current = ZYM_ReadRegister(hwMgr, kMCData);
        ZYM_WriteRegister(hwMgr, kMCData,
                          (chosen & ~entry->keepMask) | (current & entry->keepMask));
    }
}

WM_Result ZYM_WaitMCFirmwareLoaded(ZYM_HwMgr* hwMgr)
{
    return ZYM_WaitOnRegister(hwMgr, kSequencerStatus, kFirmwareLoaded, kFirmwareLoaded);
}

WM_Result ZYM_LoadMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_MCFirmware* firmware,
                             const ZYM_MCLoad* load)
{
    const uint32_t flags = load->flags;
    uint32_t channels = 0;
    int channelsChanged = 0;
    WM_Result result;
    uint32_t i;
    if ((flags & ZYM_MCDownloadDisabled) != 0) {
        return WM_Result_OK;
    }
    if ((ZYM_ReadRegister(hwMgr, kSequencerControl) & kSequencerRunning) != 0) {
        /* The old value is read before the field is overwritten, as it is needed for the restore
           at the end. */
        channels = ZYM_ReadRegister(hwMgr, kSequencerChannels);
        ZYM_WriteRegisterField(hwMgr, kSequencerChannels, 7u, 1u);
        channelsChanged = 1;
    }
    if ((flags & ZYM_MCConfigurationDisabled) == 0 && firmware->ioCount != 0 &&
        (ZYM_ReadRegister(hwMgr, kSequencerStatus) & kSkipIoSettings) == 0) {
        ProgramIoSettings(hwMgr, firmware, load->highestMemoryClock);
    }
    ZYM_WriteRegister(hwMgr, kSequencerControl, 8);
    ZYM_WriteRegister(hwMgr, kSequencerControl, 16);
    for (i = 0; i < firmware->pairCount; ++i) {
        WriteMCIndexed(hwMgr, firmware->pairs[i].index, firmware->pairs[i].value);
    }
    /* Every word goes to the same port, so the array order is the only thing that places them. */
    for (i = 0; i < firmware->microcodeCount; ++i) {
        ZYM_WriteRegister(hwMgr, kMicrocodePort, firmware->microcode[i]);
    }
    ZYM_WriteRegister(hwMgr, kSequencerControl, 8);
    ZYM_WriteRegister(hwMgr, kSequencerControl, 4);
    ZYM_WriteRegister(hwMgr, kSequencerControl, 1);
    /* The result is held back, not returned at once, so that the channel setting is restored even
       when the wait fails. */
    result = load->waitLoaded(hwMgr);
    if (channelsChanged) {
        ZYM_WriteRegisterField(hwMgr, kSequencerChannels, 7u, channels);
    }
    return result;
}

const ZYM_MCFirmware* ZYM_BuiltPlaceholderMCFirmware(ZYM_PlaceholderMCImage* image,
                                                     const ZYM_PlaceholderMCShape* shape)
{
    uint32_t i;
    /* The microcode pointer doubles as the built mark, so it must start as NULL. Later calls
       return the first image and ignore their shape. */
    if (image->firmware.microcode != NULL) {
        return &image->firmware;
    }
    for (i = 0; i < shape->pairCount; ++i) {
        image->pairs[i].index = 0xB0 + i;
        /* The marker fills the top byte: marker 0x5A gives the first pair index 0xB0 and value
           0x5A000001, while words count from 0. */
        image->pairs[i].value = (uint32_t)shape->pairMarker << 24 | (i + 1);
    }
    for (i = 0; i < shape->wordCount; ++i) {
        image->microcode[i] = (uint32_t)shape->wordMarker << 24 | i;
    }
    /* The firmware points into the image's own storage, so the image must outlive its use. */
    image->firmware.pairs = image->pairs;
    image->firmware.pairCount = shape->pairCount;
    image->firmware.microcode = image->microcode;
    image->firmware.microcodeCount = shape->wordCount;
    return &image->firmware;
}
