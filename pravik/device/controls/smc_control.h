#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The system management controller of a device: mailbox, RAM, monitors, TDP limits. SMC
// addresses are byte addresses of SMC RAM; messages are message codes.
class CSMCControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) = 0;
    virtual bool WriteSMCRAM(std::uint32_t address, std::uint32_t value) = 0;
    // Sends the message and waits for the SMC's answer; true when it accepted the message.
    virtual bool send_cmd(std::uint32_t message) = 0;
    virtual bool IsCACSMCEnabled() = 0;
    virtual bool IsSMCRunning() = 0;
    // Logs the fan table of the firmware header; true when the firmware controls the fan.
    virtual bool DumpFanTable() = 0;
    // The firmware header from the start of the buffer; false for a buffer of fewer bytes.
    virtual bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) = 0;
    // The two halves of the firmware's version.
    virtual bool GetUcodeVersion(std::uint32_t* low, std::uint32_t* high) = 0;
};
