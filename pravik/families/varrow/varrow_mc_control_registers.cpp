// The Varrow memory-controller control's registers by name, list and group (over the shared
// catalogue, each row's instance selected by SelectMcInstance) and the broadcast of a PHY setting
// to its copies.
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_phy_copies.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"

namespace {

// WriteRegBroadcast compares its space argument with these two values. RestartRxCalibration passes
// 1 as a plain literal, so a change here must be made there too.
constexpr std::uint8_t kRegisterSpace = 1;
constexpr std::uint8_t kIoDebugSpace = 3;
// Varrow's receive equaliser: eleven lanes and the write-clock receiver's words.
constexpr pravik::mc::RxEqualiserLanes kRxEqualiser = {0x1CA, true};

}  // namespace

bool CVarrowMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    return m_catalogue.ReadReg(offset, value);
}

bool CVarrowMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    return m_catalogue.WriteReg(offset, value);
}

// The catalogue gets a fixed 1 as its third argument; the caller's own third argument is unnamed
// and ignored, so passing a different value there changes nothing.
bool CVarrowMcControl::RegOffToName(std::uint32_t offset, std::uint32_t instance,
                                    std::uint32_t /*spare*/, char* name)
{
    return m_catalogue.RegOffToName(offset, instance, 1, name);
}

bool CVarrowMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    return m_catalogue.RegNameToOff(name, offset);
}

bool CVarrowMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* instances,
                                  std::uint32_t includeHidden, std::uint32_t* count)
{
    return m_catalogue.GetRegList(offsets, instances, includeHidden, count);
}

bool CVarrowMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                                   std::uint32_t includeHidden, std::uint32_t* values,
                                   std::uint32_t* count)
{
    return m_catalogue.ReadRegList(offsets, instances, includeHidden, values, count);
}

bool CVarrowMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t* instances,
                                    const std::uint32_t* values, std::uint32_t* count)
{
    // The lambda hands the catalogue this control's SettleAfterSync as a callback. It captures
    // this, so the control must be alive whenever the catalogue calls it. WriteRegGroup below
    // passes no such callback.
    return m_catalogue.WriteRegList(offsets, instances, values, count,
                                    [this] { SettleAfterSync(); });
}

bool CVarrowMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                    std::uint32_t* instances, std::uint32_t includeHidden,
                                    std::uint32_t* values, std::uint32_t* count)
{
    return m_catalogue.ReadRegGroup(offset, offsets, instances, includeHidden, values, count);
}

bool CVarrowMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                     std::uint32_t* offsets, std::uint32_t* instances,
                                     std::uint32_t includeHidden, std::uint32_t* count)
{
    return m_catalogue.WriteRegGroup(offset, value, offsets, instances, includeHidden, count);
}

bool CVarrowMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t includeHidden,
                                         char* name)
{
    // The flag arrives signed, and a nonzero value becomes 1 before the catalogue sees it: -1 is
    // passed as 1, not as 0xFFFFFFFF. The other methods here forward their unsigned flag
    // unchanged.
    return m_catalogue.RegOffToGroupName(offset, includeHidden != 0 ? 1 : 0, name);
}

bool CVarrowMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                         std::uint32_t includeHidden)
{
    return m_catalogue.RegGroupNameToOff(name, offset, includeHidden);
}

// Writes one PHY setting to its copies in the address space the caller names; the phase settings
// reach it through PhasePort::PhaseBroadcast. A space other than 1 or 3 matches neither branch, so
// nothing is written and, with no return value, the caller isn't told.
void CVarrowMcControl::WriteRegBroadcast(std::uint32_t reg, std::uint32_t value, std::uint8_t space)
{
    if (space == kRegisterSpace) {
        // The memory type is asked afresh at each call and passed on with the value.
        pravik::mc::WriteRegisterCopies(m_device, reg, value, IsGddr5());
    } else if (space == kIoDebugSpace) {
        pravik::mc::WriteIoDebugCopies(m_device, reg, value, kRxEqualiser);
    }
}
