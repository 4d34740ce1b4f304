#include "pravik/asicinit/host/nexil_control.h"

#include <cstddef>
#include <memory>

#include "pravik/asicinit/host/nexil_binding.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"

namespace {

constexpr std::uint32_t kNexilInitDoneBit = 0x40000000;
constexpr std::uint64_t kRegisterApertureLength = 0x10000;
constexpr std::uint64_t kMemoryApertureLength = 0x40000000;

void LogNoScratchRegister()
{
    Error() << "CNexilControl::NexilInit() - Valid scratch register not found. "
               "PRAVIK cannot determine current WM mode."
            << std::endl;
}

// Class code 03h/00h/00h: a VGA-compatible display controller. A device the PCI tree does
// not know counts as not the primary display.
std::uint8_t PrimaryDisplayFlag(CGraphicsDevice& device)
{
    pravik::CPCIDevice* node = pravik::CPCIDeviceManager::Instance()->FindDevice(
        device.GetBusNumber(), static_cast<std::uint8_t>(device.GetDevFn() >> 3),
        static_cast<std::uint8_t>(device.GetDevFn() & 7));
    if (node == nullptr) {
        return 0;
    }
    return node->ReadConfig8(0x0B) == 0x03 && node->ReadConfig8(0x0A) == 0x00 &&
                   node->ReadConfig8(0x09) == 0x00
               ? 1
               : 0;
}

}  // namespace

bool CNexilControl::NexilInit(bool force, bool markOnly)
{
    const std::uint32_t scratch = m_pDevice->GetStatusScratchRegister();
    if (!force) {
        if (scratch == 0) {
            LogNoScratchRegister();
            return false;
        }
        if ((m_pDevice->MMRegRead32(scratch) & kNexilInitDoneBit) != 0) {
            Debug() << "CNexilControl::NexilInit() - Scratch register indicates "
                       "Nexil init has been performed already. Skipping Nexil "
                       "init."
                    << std::endl;
            return true;
        }
    }
    Debug() << "CNexilControl::NexilInit() - Nexil init is either being forced "
               "or requested for the first time."
            << std::endl;
    if (!markOnly && !RunLibrary()) {
        return false;
    }
    return SetMark();
}

bool CNexilControl::RunLibrary()
{
    const std::unique_ptr<std::byte[]> context =
        std::make_unique_for_overwrite<std::byte[]>(Nexil_GetContextSize());
    Nexil_InitRecord record;
    record.context = reinterpret_cast<Nexil_Context*>(context.get());
    record.deviceId = m_pDevice->GetDeviceID();
    record.busNumber = m_pDevice->GetBusNumber();
    record.mappedRegisterBase = m_pDevice->GetMappedRegisterWindow();
    record.registerAperture = m_pDevice->GetRegisterAperture();
    record.registerApertureLength = kRegisterApertureLength;
    record.ioBase = m_pDevice->GetIOBase();
    record.image = m_pDevice->GetVBIOSImage();
    record.memoryAperture = m_pDevice->GetMemoryAperture();
    record.memoryApertureLength = kMemoryApertureLength;
    record.primaryDisplay = PrimaryDisplayFlag(*m_pDevice);
    record.device = m_pDevice;
    if (!Nexil_Initialize(&record)) {
        Error() << "CNexilControl::NexilInit() - Nexil_Initialize() failed!" << std::endl;
        return false;
    }
    Debug() << "CNexilControl::NexilInit() - Nexil_Initialize() successfully "
               "completed."
            << std::endl;
    return true;
}

bool CNexilControl::SetMark()
{
    const std::uint32_t scratch = m_pDevice->GetStatusScratchRegister();
    if (scratch == 0) {
        LogNoScratchRegister();
        return false;
    }
    m_pDevice->MMRegWrite32(scratch, m_pDevice->MMRegRead32(scratch) | kNexilInitDoneBit);
    return true;
}

bool CNexilControl::GetNexilInitStatus()
{
    const std::uint32_t scratch = m_pDevice->GetStatusScratchRegister();
    if (scratch == 0) {
        Error() << "CNexilControl::GetNexilInitStatus() - Scratch register "
                   "offset not defined. Cannot determine Nexil init status."
                << std::endl;
        return false;
    }
    if ((m_pDevice->MMRegRead32(scratch) & kNexilInitDoneBit) == 0) {
        return false;
    }
    Debug() << "CNexilControl::GetNexilInitStatus() - Nexil init has been "
               "completed."
            << std::endl;
    return true;
}
