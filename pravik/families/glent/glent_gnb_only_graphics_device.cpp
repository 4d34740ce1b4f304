#include "pravik/families/glent/glent_gnb_only_graphics_device.h"

#include <memory>
#include <ostream>
#include <string>

#include "pravik/base/device_registry.h"
#include "pravik/base/hex_field.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/family_start.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/glent/glent_gnb_only_clock_control.h"

namespace {

const bool kRegistered = pravik::RegisterRootBuiltFactory(
    pravik::RootBuiltDevice::GlentGNBOnly, pravik::CreateFamilyDevice<CGlentGraphicsDeviceGNBOnly>);

constexpr char kClassName[] = "CGlentGraphicsDeviceGNBOnly::";

// SMU BIOS service 11: an MM access by the SMU, described by RCU 0x600-0x608, data in 0x650.
constexpr std::uint32_t kRegisterService = 11;
constexpr std::uint32_t kRequestAddress = 0x600;
constexpr std::uint32_t kRequestSpace = 0x604;
constexpr std::uint32_t kRequestKind = 0x608;
constexpr std::uint32_t kRequestData = 0x650;
constexpr std::uint32_t kAddressBase = 0x01865000;
constexpr std::uint32_t kLowIndexBits = 0xFF;
constexpr std::uint32_t kHighIndexBits = 0xFFFFFF30;
constexpr std::uint32_t kSpaceBase = 0x0030FF04;
constexpr std::uint32_t kReadKind = 0xC0000000;
constexpr std::uint32_t kWriteKind = 0xC0010000;

// The RCU window in the SMU configuration registers.
constexpr std::uint32_t kRcuSelect = 11;
constexpr std::uint32_t kRcuSelectEnable = 0x8000;
constexpr std::uint32_t kRcuLow = 5;
constexpr std::uint32_t kRcuHigh = 6;

void NotAvailable(const char* operation)
{
    Error() << kClassName << operation << "() not available." << std::endl;
}

}  // namespace

CGlentGraphicsDeviceGNBOnly::~CGlentGraphicsDeviceGNBOnly()
{
    m_pWattmodeControl.reset();
    m_pWattmodeTable.reset();
}

std::uint32_t CGlentGraphicsDeviceGNBOnly::ReadIOReg32(std::uint16_t /*offset*/)
{
    NotAvailable("ReadIOReg32");
    return 0;
}

std::uint16_t CGlentGraphicsDeviceGNBOnly::ReadIOReg16(std::uint16_t /*offset*/)
{
    NotAvailable("ReadIOReg16");
    return 0;
}

std::uint8_t CGlentGraphicsDeviceGNBOnly::ReadIOReg8(std::uint16_t /*offset*/)
{
    NotAvailable("ReadIOReg8");
    return 0;
}

bool CGlentGraphicsDeviceGNBOnly::WriteIOReg32(std::uint16_t /*offset*/, std::uint32_t /*value*/)
{
    NotAvailable("WriteIOReg32");
    return false;
}

bool CGlentGraphicsDeviceGNBOnly::WriteIOReg16(std::uint16_t /*offset*/, std::uint16_t /*value*/)
{
    NotAvailable("WriteIOReg16");
    return false;
}

bool CGlentGraphicsDeviceGNBOnly::WriteIOReg8(std::uint16_t /*offset*/, std::uint8_t /*value*/)
{
    NotAvailable("WriteIOReg8");
    return false;
}

// The line names the 32-bit port read, as it always has.
std::uint32_t CGlentGraphicsDeviceGNBOnly::ReadPCIReg32(std::uint32_t /*reg*/)
{
    NotAvailable("ReadIOReg32");
    return 0;
}

std::uint16_t CGlentGraphicsDeviceGNBOnly::ReadPCIReg16(std::uint32_t /*reg*/)
{
    NotAvailable("ReadPCIReg16");
    return 0;
}

std::uint8_t CGlentGraphicsDeviceGNBOnly::ReadPCIReg8(std::uint32_t /*reg*/)
{
    NotAvailable("ReadPCIReg8");
    return 0;
}

bool CGlentGraphicsDeviceGNBOnly::WritePCIReg32(std::uint32_t /*reg*/, std::uint32_t /*value*/)
{
    NotAvailable("WritePCIReg32");
    return false;
}

bool CGlentGraphicsDeviceGNBOnly::WritePCIReg16(std::uint32_t /*reg*/, std::uint16_t /*value*/)
{
    NotAvailable("WritePCIReg16");
    return false;
}

bool CGlentGraphicsDeviceGNBOnly::WritePCIReg8(std::uint32_t /*reg*/, std::uint8_t /*value*/)
{
    NotAvailable("WritePCIReg8");
    return false;
}

bool CGlentGraphicsDeviceGNBOnly::Initialize()
{
    return InitializeWithoutAperture("CGlentGraphicsDevice() : ",
                                     "CGlentGraphicsDevice::Initialize() complete");
}

CClockControl* CGlentGraphicsDeviceGNBOnly::GetClockControl()
{
    static const ControlCreation creation{kClockControl, "== Clock Control ==", &Error,
                                          "CGlentGraphicsDeviceGNBOnly::GetClockControl() : "};
    return CreateControlOnce(m_pClockControl, creation,
                             [this] { return std::make_unique<CGlentClockControlGNBOnly>(this); });
}

void CGlentGraphicsDeviceGNBOnly::WriteServiceRequest(std::uint32_t index, bool write)
{
    RCUINDRegWrite32(kRequestAddress, (index & kLowIndexBits) | kAddressBase);
    RCUINDRegWrite32(kRequestSpace, ((index & kHighIndexBits) << 16) | kSpaceBase);
    RCUINDRegWrite32(kRequestKind, write ? kWriteKind : kReadKind);
}

std::uint32_t CGlentGraphicsDeviceGNBOnly::MMRegRead32(std::uint32_t index)
{
    WriteServiceRequest(index, false);
    if (!SMU_BIOS_ServiceRequest(kRegisterService)) {
        Error() << "CGlentGraphicsDeviceGNBOnly::MMRegRead32 - SMU BIOS Service Request failed"
                << std::endl;
        return 0;
    }
    const std::uint32_t value = RCUINDRegRead32(kRequestData);
    Debug() << "CGlentGraphicsDeviceGNBOnly::MMRegRead32 - mmindex = 0x" << std::hex << index
            << ", mmdata = 0x" << value << std::dec << std::endl;
    return value;
}

void CGlentGraphicsDeviceGNBOnly::MMRegWrite32(std::uint32_t index, std::uint32_t value)
{
    Debug() << "CGlentGraphicsDeviceGNBOnly::MMRegWrite32 - mmindex = 0x" << std::hex << index
            << ", mmdata = 0x" << value << std::dec << std::endl;
    WriteServiceRequest(index, true);
    RCUINDRegWrite32(kRequestData, value);
    if (!SMU_BIOS_ServiceRequest(kRegisterService)) {
        Error() << "CGlentGraphicsDeviceGNBOnly::MMRegWrite32 - SMU BIOS Service Request failed"
                << std::endl;
    }
}

std::uint32_t CGlentGraphicsDeviceGNBOnly::RCUINDRegRead32(std::uint32_t offset)
{
    SMUINDConfigRegWrite16(kRcuSelect, offset | kRcuSelectEnable);
    const std::uint32_t value = FamilySMUINDConfigRegRead32(kRcuHigh);
    Debug() << "CGlentGraphicsDeviceGNBOnly::RCUINDRegRead32() - offset = 0x"
            << pravik::Hex(offset, 4) << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
    return value;
}

void CGlentGraphicsDeviceGNBOnly::RCUINDRegWrite32(std::uint32_t offset, std::uint32_t value)
{
    Debug() << "CGlentGraphicsDeviceGNBOnly::RCUINDRegWrite32() - offset = 0x"
            << pravik::Hex(offset, 4) << ", data = 0x" << pravik::Hex(value, 8) << std::endl;
    SMUINDConfigRegWrite16(kRcuSelect, offset | kRcuSelectEnable);
    SMUINDConfigRegWrite16(kRcuLow, value & 0xFFFF);
    SMUINDConfigRegWrite16(kRcuHigh, value >> 16);
}
