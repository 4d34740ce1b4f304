#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// GPU reset of a device. Every operation takes a reset type first; the families serve type 1
// only and answer an index at or past their count with false.
class CResetControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool IsResetTypeSupported(std::uint32_t /*type*/) { return false; }
    virtual bool ResetDevice(std::uint32_t /*type*/, std::uint32_t /*branchMask*/) { return false; }
    virtual std::uint32_t GetControlBranchCount(std::uint32_t /*type*/) { return 0; }
    virtual bool GetControlBranchName(std::uint32_t /*type*/, std::uint32_t /*branch*/,
                                      char* /*name*/)
    {
        return false;
    }
    virtual std::uint32_t GetStatusCount(std::uint32_t /*type*/) { return 0; }
    virtual bool GetStatusName(std::uint32_t /*type*/, std::uint32_t /*index*/, char* /*name*/)
    {
        return false;
    }
    virtual bool GetStatus(std::uint32_t /*type*/, std::uint32_t /*index*/,
                           std::uint32_t* /*value*/)
    {
        return false;
    }
};
