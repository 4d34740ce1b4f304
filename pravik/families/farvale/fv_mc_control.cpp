// The memory controller's identification, MCD selection, channel map, configuration items,
// video-memory access and size probe.
#include "pravik/families/farvale/fv_mc_control.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mc_phy_layout.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kColumnItem = 6;
constexpr std::uint32_t kRowItem = 7;
// SetChannel applies this item through SetConfigPreservingFB. It has no row in SetConfig's rescale
// table, so the memory size is not rescaled for it.
constexpr std::uint32_t kChannelCountItem = 8;
constexpr std::uint32_t kBankItem = 9;
constexpr std::uint32_t kRankItem = 10;
// 4096 dwords are 16 KB, at byte offsets 0 to 0x3FFC.
constexpr std::uint32_t kPreservedDwords = 4096;
// The probe marks every megabyte it claims, at most this many.
constexpr std::uint64_t kMaximumProbedMb = 16384;
constexpr pravik::mc::ChannelTextRules kChannelTexts = {'2', false};

// The clock phase goes to the low half only.
constexpr McPhyVariant FarvalePhy()
{
    // Starts from the shared Orlin description and replaces only what differs, so a change to that
    // base also reaches this family.
    McPhyVariant variant = pravik::mc::OrlinPhy(0x101, pravik::mc::phy::kFiveAny);
    variant.addressDriveSlots = {2, 0, 1};
    variant.addressStrengthSlots = {2, 1};
    variant.clockTxBits = 16;
    return variant;
}

const McLayout& FarvaleLayout()
{
    // Built on the first call and kept for the life of the program. Every control is given a
    // reference to this one object, so it must not depend on a particular device.
    static const CMcPhyLayout layout(
        FarvalePhy(), pravik::mc::ArbConfiguration(true, {kMcMemorySize}, {kMcSeqMisc0, 11}));
    return layout.Layout();
}

}  // namespace

// Identification comes first because the register tables depend on its result: the init list, for
// one, exists only for GDDR5.
CFVMcControl::CFVMcControl(CGraphicsDevice* device)
    : CTiledMcControl(device, FarvaleLayout(), "CFVMcControl", pravik::IsQuistDevice(device),
                      {true, false})
{
    IdentifyMemory();
    ChooseRegisterTables();
}

// The copy keeps the identity already found and does not read the hardware again. If the object
// cannot be allocated the result is an empty pointer, which the caller has to check.
std::unique_ptr<CMcControl> CFVMcControl::Clone()
{
    return std::unique_ptr<CMcControl>(new (std::nothrow) CFVMcControl(*this));
}

// Compares the name that IdentifyMemory stored, so the answer means nothing before that has run.
// The name field has six characters, just enough for "GDDR5" and its null.
bool CFVMcControl::IsGddr5() const
{
    return std::strcmp(m_memory.memoryTypeName, "GDDR5") == 0;
}

// Under the all-MCD selection, which is given back at the end.
void CFVMcControl::IdentifyMemory()
{
    const CMcdSelectionScope callerSelection(m_selection);
    // This read still goes to the caller's selection, since all MCDs are selected only further
    // down. Type and vendor are both taken from this one value.
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kMcSeqMisc0);
    pravik::mc::NameMemoryType(m_memory.memoryTypeName, FieldOf(misc0, kMcSeqMisc0Type));
    m_selection.SelectAll();
    ReadGeometry();
    ReadTimingSet();
    pravik::mc::NameMemoryVendor(m_memory.vendorName, FieldOf(misc0, kMcSeqMisc0Vendor));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kMcSeqMisc1);
    const std::uint32_t modeRegisters23 = m_pDevice->MMRegRead32(kMcSeqReserveM);
    m_memory.modeRegister0 = FieldOf(modeRegisters01, kMcSeqMisc1Mr0);
    m_memory.modeRegister1 = FieldOf(modeRegisters01, kMcSeqMisc1Mr1);
    m_memory.modeRegister2 = FieldOf(modeRegisters23, kMcSeqReserveMMr2);
    // The decoding depends on the memory type and vendor, so both names must be filled in before
    // this point.
    const pravik::mc::DramLatencies latencies =
        pravik::mc::DecodeModeRegisters(m_memory.memoryTypeName, m_memory.vendorName,
                                        m_memory.modeRegister0, m_memory.modeRegister2);
    m_memory.casLatency = latencies.casLatency;
    m_memory.writeLatency = latencies.writeLatency;
    m_memory.burstLengthLog2 = latencies.burstCode;
    m_memory.writeRecovery = latencies.writeRecovery;
    const pravik::mc::StrobeMode strobe = pravik::mc::ReadStrobeMode(m_pDevice);
    m_memory.vrefMiscRegister = strobe.reg;
    m_memory.vrefMiscSelect = strobe.mode;
    std::uint32_t powerState = 0;
    // The method is virtual, but during construction the call resolves to this class's version,
    // even for an object of a derived class. Only the low byte is kept.
    GetMemoryModuleCode(&powerState);
    m_memory.powerStateByte = static_cast<std::uint8_t>(powerState);
    NameChip();
}

void CFVMcControl::ReadGeometry()
{
    const pravik::mc::DramGeometry geometry = pravik::mc::ReadDramGeometry(m_pDevice);
    m_memory.rowBits = geometry.rowBits;
    m_memory.columnBits = geometry.columnBits;
    m_memory.bankBits = geometry.bankBits;
    m_memory.rankBit = geometry.rankBit;
    const std::uint32_t channelMap = m_pDevice->MMRegRead32(kMcSharedChmap);
    m_memory.channelCode = FieldOf(channelMap, kMcSharedChmapChannels);
    // Field 0 gives 3, a burst of 8; field 1 gives 2, a burst of 4.
    m_memory.seqBurstLengthLog2 =
        3 - FieldOf(m_pDevice->MMRegRead32(kMcSeqDram), kMcSeqDramShortBurst);
    const std::uint32_t bankMap = m_pDevice->MMRegRead32(kMcArbBankmap);
    // The fields count from address bit 8, so a stored 5 means bit 13. The bank bits below follow
    // the same rule.
    for (unsigned i = 0; i < std::size(m_memory.channelAddressBits); ++i) {
        m_memory.channelAddressBits[i] =
            static_cast<std::uint8_t>(FieldOf(channelMap, Nth(kMcSharedChmapBit0, i)) + 8);
    }
    for (unsigned i = 0; i < std::size(m_memory.bankAddressBits); ++i) {
        m_memory.bankAddressBits[i] =
            static_cast<std::uint8_t>(FieldOf(bankMap, Nth(kMcArbBankmapBit0, i)) + 8);
    }
}

void CFVMcControl::ReadTimingSet()
{
    const pravik::mc::ControllerLatencies latencies =
        pravik::mc::ReadControllerLatencies(m_pDevice);
    m_memory.timingCasLatency = latencies.casLatency;
    m_memory.timingWriteLatency = latencies.writeLatency;
}

void CFVMcControl::NameChip()
{
    static const pravik::mc::ChipName kChips[] = {{pravik::IsMorvaneDevice, "Morvane"},
                                                  {pravik::IsQuistDevice, "Quist"},
                                                  {pravik::IsFelvoDevice, "Felvo"},
                                                  {pravik::IsNambreDevice, "Nambre"},
                                                  {pravik::IsSaquelDevice, "Saquel"}};
    pravik::mc::NameChip(m_memory.chipName, m_pDevice, kChips);
}

bool CFVMcControl::GetChipName(char* text)
{
    if (text == nullptr) {
        return false;
    }
    // The terminating null is copied too, and no length is passed in. The caller's buffer should
    // hold ten characters, the size of chipName.
    std::memcpy(text, m_memory.chipName, std::strlen(m_memory.chipName) + 1);
    return true;
}

// The new selection stays in force on return. A caller that must keep its own holds a
// CMcdSelectionScope around the call.
void CFVMcControl::SelectMcd(std::uint32_t mcdSelect) const
{
    m_selection.Select(pravik::mc::McdOfSelector(mcdSelect));
}

std::uint32_t CFVMcControl::GetChannelCount() const
{
    return pravik::mc::ChannelCount(m_pDevice);
}

bool CFVMcControl::GetChannel(char* text)
{
    if (text == nullptr) {
        return false;
    }
    pravik::mc::ChannelMapText(m_pDevice, text);
    return true;
}

// Takes two kinds of text. A plain count gives a channel code of 0 or more and becomes a
// configuration change; otherwise the code is negative and the parsed entries are written as a
// channel map. Null or invalid text returns false with nothing changed.
bool CFVMcControl::SetChannel(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const pravik::mc::ChannelText parsed = pravik::mc::ParseChannelText(text, kChannelTexts);
    if (!parsed.valid) {
        return false;
    }
    if (parsed.channelCode >= 0) {
        return SetConfigPreservingFB(kChannelCountItem,
                                     static_cast<std::uint32_t>(parsed.channelCode));
    }
    // A new map changes which channel an address leads to, so the contents are read through the
    // old map and written back through the new one. If the map was not written, the copy is
    // dropped.
    std::vector<std::uint32_t> kept(kPreservedDwords);
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        kept[i] = pravik::mc::ReadFrameBuffer(m_pDevice, 4 * i);
    }
    const bool result = pravik::mc::WriteChannelMap(m_pDevice, *this, parsed.entries);
    if (result) {
        for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
            pravik::mc::WriteFrameBuffer(m_pDevice, 4 * i, kept[i]);
        }
    }
    return result;
}

bool CFVMcControl::SetConfigPreservingFB(std::uint32_t item, std::uint32_t value)
{
    std::vector<std::uint32_t> kept(kPreservedDwords);
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        kept[i] = pravik::mc::ReadFrameBuffer(m_pDevice, 4 * i);
    }
    bool result = false;
    {
        const CMcdSelectionScope callerSelection(m_selection);
        m_selection.SelectAll(true);
        result = SetConfig(item, value);
    }
    // Written back whether or not SetConfig succeeded, unlike in SetChannel.
    for (std::uint32_t i = 0; i < kPreservedDwords; ++i) {
        pravik::mc::WriteFrameBuffer(m_pDevice, 4 * i, kept[i]);
    }
    return result;
}

// The size in dword 0x150A keeps its megabytes per unit of the old field (the divisor from the
// geometry the construction read).
bool CFVMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    struct Rescale {
        std::uint32_t item;
        std::uint32_t MemoryIdentity::*field;
        std::uint32_t fieldBias;  // the old field's bits are its value less this
        std::uint32_t valueBias;  // the new field's bits are the value less this
    };
    static const Rescale kRescales[] = {{kColumnItem, &MemoryIdentity::columnBits, 0, 0},
                                        {kRowItem, &MemoryIdentity::rowBits, 6, 6},
                                        {kBankItem, &MemoryIdentity::bankBits, 0, 0},
                                        {kRankItem, &MemoryIdentity::rankBit, 0, 0}};
    const Rescale* rescale = nullptr;
    for (const Rescale& entry : kRescales) {
        rescale = entry.item == item ? &entry : rescale;
    }
    // Must be read before the base class changes anything. With 14 row bits the shift is 14 - 6 =
    // 8, so a size of 0x400 gives a quotient of 4. Setting 15 row bits then stores 4 << 9 = 0x800,
    // twice the size for twice the rows.
    const std::uint32_t quotient = rescale == nullptr
                                       ? 0
                                       : m_pDevice->MMRegRead32(kMcMemorySize) >>
                                             (m_memory.*(rescale->field) - rescale->fieldBias);
    // If the base class refuses the item or value, the size register is left untouched.
    if (!CMcFieldControl::SetConfig(item, value)) {
        return false;
    }
    if (rescale != nullptr) {
        // Read again after the change, so the upper half that is kept is the current one.
        const std::uint32_t size = m_pDevice->MMRegRead32(kMcMemorySize);
        m_pDevice->MMRegWrite32(kMcMemorySize,
                                (size & 0xFFFF0000) | (quotient << (value - rescale->valueBias)));
        // The value is dropped; the read only makes sure the write has gone through before the
        // function returns.
        m_pDevice->MMRegRead32(kMcMemorySize);
    }
    return true;
}

std::uint32_t CFVMcControl::ProbeMemorySize()
{
    // The geometry bits tell the probe how much memory to expect, and the limit of 16384 MB bounds
    // how many markers it may write.
    return pravik::mc::ProbeMemorySize(m_selection, m_pDevice, GeometryBits(), kMaximumProbedMb);
}
