/*
 * Turns a voltage into a VID and moves its bits between the pin list and the GPU's GPIO registers.
 * SetVolt picks the table entry, SetVID spreads the VID over the pins' cached values, and WriteVID
 * carries these to the output registers before the board's finishing writes. GetVolt refreshes the
 * same cached values from the input registers, and GetVID joins them into a VID for the table
 * lookup. SetVID and GetVID by themselves touch no hardware. A board class must have added its
 * pins and filled the table before either path is used.
 */
#include "pravik/board/regulators/vid_volt.h"

#include <cmath>
#include <map>

#include "pravik/board/regulators/i2c_voltage_control.h"
#include "pravik/device/controls/reg_access.h"

namespace {

using regulator::Hex;

}  // namespace

CVIDVolt::CVIDVolt(CRegAccess* access, const char* logPrefix)
    : m_pRegAccess(access), m_LogPrefix(logPrefix)
{
}

CVIDVolt::~CVIDVolt() = default;

// The order of the calls sets the bit order: the first pin added carries VID bit 0.
void CVIDVolt::AddPin(const char* name, std::uint32_t outputRegister, std::uint32_t outputBit,
                      std::uint32_t inputRegister, std::uint32_t inputBit)
{
    m_Pins.push_back({0, outputRegister, outputBit, inputRegister, inputBit, name});
}

// A voltage's position becomes its VID, so the third value belongs to VID 2. Clearing first lets a
// later call replace the table.
void CVIDVolt::FillTable(const std::vector<double>& volts)
{
    m_VIDTable.clear();
    for (std::uint32_t vid = 0; vid < volts.size(); ++vid) {
        m_VIDTable.push_back({vid, volts[vid]});
    }
}

void CVIDVolt::LogPins() const
{
    for (std::size_t i = 0; i < m_Pins.size(); ++i) {
        Debug() << "vVID " << i << " NAME = " << m_Pins[i].name << std::endl;
    }
}

// The first of equally near entries wins; a request that is no number is refused.
bool CVIDVolt::SetVolt(double volts)
{
    // Without this check a NaN or an infinity would win no comparison below and VID 0 would be
    // driven.
    if (!std::isfinite(volts)) {
        return false;
    }
    // Starts above any difference a sensible request can have. With entries 1.28 and 1.239, a
    // request for 1.25 differs by 0.03 and 0.011 and takes VID 1. A request somewhat beyond the
    // table's ends gets the nearest end instead of a refusal.
    double best = 10000.0;
    std::uint32_t vid = 0;
    for (const Entry& entry : m_VIDTable) {
        const double difference = std::fabs(entry.volts - volts);
        if (difference < best) {
            best = difference;
            vid = entry.vid;
        }
        Debug() << m_LogPrefix << "SetVolt(), temp = " << difference << std::endl;
        Debug() << m_LogPrefix << "SetVolt(), (*i).volt = " << entry.volts << std::endl;
        Debug() << m_LogPrefix << "SetVolt(), diff = " << best << std::endl;
        Debug() << m_LogPrefix << "SetVolt(), vid = 0x" << Hex(vid) << std::endl;
    }
    Debug() << m_LogPrefix << "SetVolt(), VID = " << vid << ", val = " << volts << std::endl;
    if (!SetVID(vid)) {
        return false;
    }
    return WriteVID();
}

bool CVIDVolt::SetVID(std::uint32_t vid)
{
    // Peels bits off from the lowest: VID 6 on four pins gives them 0, 1, 1, 0. Bits beyond the
    // last pin are dropped.
    for (Pin& pin : m_Pins) {
        pin.value = vid & 1;
        vid >>= 1;
        Debug() << m_LogPrefix << "SetVID(), Val = " << pin.value << ", Remain = 0x" << Hex(vid)
                << std::endl;
    }
    return true;
}

// Each output register is read once and written once, in ascending register order.
bool CVIDVolt::WriteVID()
{
    // Pins may share an output register, so their bits are gathered here on top of its current
    // content. Pins of one register then change in a single write, and bits that belong to no pin
    // keep their values.
    std::map<std::uint32_t, std::uint32_t> pending;
    for (const Pin& pin : m_Pins) {
        auto found = pending.find(pin.outputRegister);
        if (found == pending.end()) {
            found = pending.emplace(pin.outputRegister, m_pRegAccess->RegRead32(pin.outputRegister))
                        .first;
        }
        const std::uint32_t mask = ~(1u << pin.outputBit);
        const std::uint32_t value = (pin.value & 1) << pin.outputBit;
        found->second = (found->second & mask) | value;
        Debug() << m_LogPrefix << "WriteVID(), mask   = 0x" << Hex(mask) << std::endl;
        Debug() << m_LogPrefix << "WriteVID(), val    = 0x" << Hex(value) << std::endl;
        Debug() << m_LogPrefix << "WriteVID(), regval = 0x" << Hex(found->second) << std::endl;
    }
    for (const auto& [reg, value] : pending) {
        m_pRegAccess->RegWrite32(reg, value);
    }
    // Must follow the loop, as the board's finishing writes expect the outputs to hold the new
    // VID.
    FinishVIDWrite();
    return true;
}

bool CVIDVolt::ReadVID()
{
    for (Pin& pin : m_Pins) {
        // Reads the register anew for each pin, even when pins share it.
        const std::uint32_t reg = m_pRegAccess->RegRead32(pin.inputRegister);
        const std::uint32_t mask = 1u << pin.inputBit;
        pin.value = (reg & mask) >> pin.inputBit;
        Debug() << m_LogPrefix << "ReadVID(), mask    = 0x" << Hex(mask) << std::endl;
        Debug() << m_LogPrefix << "ReadVID(), reg val = 0x" << Hex(reg) << std::endl;
        Debug() << m_LogPrefix << "ReadVID(), bit val = 0x" << Hex(pin.value) << std::endl;
    }
    return true;
}

std::uint32_t CVIDVolt::GetVID()
{
    // Walks from the last pin to the first so that the first ends up lowest. Each round shifts
    // after adding its bit, which leaves one shift too many for the final line to take back: pins
    // 0, 1, 1, 0 gather to 12, and 12 >> 1 is VID 6.
    std::uint32_t gathered = 0;
    for (auto pin = m_Pins.rbegin(); pin != m_Pins.rend(); ++pin) {
        gathered = (gathered | (pin->value & 1)) << 1;
        Debug() << m_LogPrefix << "GetVID(), Val = " << pin->value << ", Remain = 0x"
                << Hex(gathered) << std::endl;
    }
    const std::uint32_t vid = gathered >> 1;
    Debug() << m_LogPrefix << "GetVID(), final Val = 0x" << Hex(vid) << std::endl;
    return vid;
}

std::uint32_t CVIDVolt::GetVIDPinCount()
{
    return static_cast<std::uint32_t>(m_Pins.size());
}

bool CVIDVolt::GetVolt(double* volts)
{
    // Replaces what SetVID cached, so the result reflects the levels on the pins and not the last
    // request.
    ReadVID();
    const std::uint32_t vid = GetVID();
    for (const Entry& entry : m_VIDTable) {
        Debug() << m_LogPrefix << "GetVolt(), Vid = 0x" << Hex(entry.vid)
                << ", volt = " << entry.volts << std::endl;
        // The match is exact; a VID without an entry yields -1.0 and false.
        if (entry.vid == vid) {
            *volts = entry.volts;
            return true;
        }
    }
    *volts = -1.0;
    return false;
}

void CVIDVolt::ListTable(std::uint32_t* millivolts, std::uint32_t* count) const
{
    regulator::ListLevels(
        static_cast<std::uint32_t>(m_VIDTable.size()),
        [this](std::uint32_t i) { return m_VIDTable[i].volts; }, millivolts, count);
}
