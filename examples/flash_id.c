/* A program built against an installed libpravik: it initialises the library, takes the first
   device, reads one of its registers, and reads the identification bytes of the
   synchronisation board's DataFlash over the display I2C exports (the board's flash bridge at
   0xE0 on line 8). Run it on the simulated demo machine with PRAVIK_MACHINE=machines/demo.json. */
#include <stdint.h>
#include <stdio.h>

#include "pravik/frame/pravik.h"

enum { kBoardLine = 8, kBridge = 0xE0, kCommand = 0x30, kAddress = 0x31, kDataPort = 0x3F };
enum { kIdentify = 0x9F, kModeStartStop = 0, kModeNoStop = 1, kConfigMirror = 4096 };

static int WriteBridgeRegister(DeviceHandle device, uint8_t reg, uint8_t value)
{
    uint8_t bytes[3] = {kBridge, reg, value};
    uint32_t status = 0;
    return PRAVIK_I2C_SetData(device, 3, bytes, kModeStartStop, &status) == PRAVIK_RESULT_OK;
}

/* The flash's identification byte at index: the command, the index, then the data port read
   after a repeated START. */
static int ReadIdByte(DeviceHandle device, uint8_t index, uint8_t* value)
{
    uint8_t select[2] = {kBridge, kDataPort};
    uint32_t status = 0;
    return WriteBridgeRegister(device, kCommand, kIdentify) &&
           WriteBridgeRegister(device, kAddress, index) &&
           PRAVIK_I2C_SetData(device, 2, select, kModeNoStop, &status) == PRAVIK_RESULT_OK &&
           PRAVIK_I2C_GetData(device, kBridge | 1, 1, value, kModeStartStop, &status) ==
               PRAVIK_RESULT_OK;
}

int main(void)
{
    char errorText[256] = "";
    DeviceHandle device = 0;
    uint32_t mirror = 0;
    uint8_t id[2] = {0, 0};
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK) {
        fprintf(stderr, "pravik: initialisation failed: %s\n", errorText);
        return 1;
    }
    if (PRAVIK_EnumerateDevices(&device) != PRAVIK_RESULT_OK || device == 0 ||
        PRAVIK_MMRegRead32(device, kConfigMirror, &mirror) != PRAVIK_RESULT_OK) {
        fprintf(stderr, "pravik: no device whose registers can be read\n");
        return 1;
    }
    printf("register %d = 0x%08x\n", kConfigMirror, (unsigned)mirror);
    if (PRAVIK_I2C_SetLine(device, kBoardLine) != PRAVIK_RESULT_OK || !ReadIdByte(device, 0, &id[0]) ||
        !ReadIdByte(device, 1, &id[1])) {
        fprintf(stderr, "pravik: the board's flash does not answer on line %d\n", kBoardLine);
        return 1;
    }
    printf("flash id = %02x %02x\n", id[0], id[1]);
    PRAVIK_DeInitialize();
    return 0;
}
