#include "pravik/families/shared/device/discrete_gpu_device.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/family_start.h"
#include "pravik/device/wattmode_table.h"

namespace {

constexpr std::uint32_t kPCIEIndex = 12;
constexpr std::uint32_t kPCIEData = 13;
constexpr std::uint32_t kGUIStatusRegister = 8196;
constexpr std::uint32_t kGUIBusy = 1u << 31;
constexpr std::uint32_t kMCStatusRegister = 916;
constexpr std::uint32_t kMCBusyBits = 0x3E00;

}  // namespace

CDiscreteGpuDevice::CDiscreteGpuDevice(const DiscreteGpuDeviceLayout& layout, std::uint8_t bus,
                                       std::uint8_t devfn, std::uint32_t registerApertureLow,
                                       std::uint32_t registerApertureHigh,
                                       std::uint32_t memoryApertureLow,
                                       std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CGraphicsDevice(bus, devfn, registerApertureLow, registerApertureHigh, memoryApertureLow,
                      memoryApertureHigh, ioBase),
      m_generationLayout(layout)
{
    m_StatusScratchRegister = layout.scratchRegister;
}

CDiscreteGpuDevice::~CDiscreteGpuDevice()
{
    m_pWattmodeControl.reset();
    m_pWattmodeTable.reset();
}

std::uint32_t CDiscreteGpuDevice::ReadPCIEReg32(std::uint32_t index)
{
    MMRegWrite32(kPCIEIndex, index);
    return MMRegRead32(kPCIEData);
}

void CDiscreteGpuDevice::WritePCIEReg32(std::uint32_t index, std::uint32_t value)
{
    MMRegWrite32(kPCIEIndex, index);
    MMRegWrite32(kPCIEData, value);
}

bool CDiscreteGpuDevice::IsGUIIdle()
{
    return (MMRegRead32(kGUIStatusRegister) & kGUIBusy) == 0;
}

bool CDiscreteGpuDevice::CheckMCIdle()
{
    return (MMRegRead32(kMCStatusRegister) & kMCBusyBits) == 0;
}

bool CDiscreteGpuDevice::IsRealTimeClockSupported()
{
    return true;
}

bool CDiscreteGpuDevice::TestRegAperture()
{
    return TestMirrorAndScratch(*this, m_generationLayout.scratchRegister, ClassName(),
                                m_generationLayout.restoreScratchOnFailure);
}

CWattmodeTable* CDiscreteGpuDevice::GetWattmodeTable()
{
    if (m_bWattmodeTableBuilt) {
        return m_pWattmodeTable.get();
    }
    m_bWattmodeTableBuilt = true;
    Debug() << m_generationLayout.wattmodeTableBanner << std::endl;
    const std::uint8_t* image = GetVBIOSImage();
    if (image == nullptr) {
        Error() << ClassName() << "::GetWattmodeTable() - cannot determine valid ROM image"
                << std::endl;
        return nullptr;
    }
    m_pWattmodeTable = BuildWattmodeTable(image);
    return m_pWattmodeTable.get();
}
