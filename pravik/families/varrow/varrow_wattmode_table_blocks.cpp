// The Varrow power-state table's record arrays (the dependency tables and the extended header's
// QVN, QVX, SAMU and ACP blocks), the Loadtrim block a rebuild moves with them, and the
// multimedia clocks the blocks hold.
#include <algorithm>
#include <array>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/device/wattmode_table_rebuild.h"
#include "pravik/families/varrow/varrow_wattmode_table.h"

using namespace wattmode;

namespace {

constexpr ExtendedBlockKind kQvn = {CVarrowWattmodeTable::kQvnBlock,
                                    CVarrowWattmodeTable::kClockPairSize, true, true, "QVN"};
constexpr ExtendedBlockKind kQvx = {CVarrowWattmodeTable::kQvxBlock,
                                    CVarrowWattmodeTable::kClockPairSize, true, false, "QVX"};
constexpr ExtendedBlockKind kSamu = {CVarrowWattmodeTable::kSamuBlock,
                                     CVarrowWattmodeTable::kMMClockSize, false, false, "SAMU"};
constexpr ExtendedBlockKind kAcp = {CVarrowWattmodeTable::kAcpBlock,
                                    CVarrowWattmodeTable::kMMClockSize, false, false, "ACP"};
constexpr ExtendedBlockKind kLoadtrim = {
    CVarrowWattmodeTable::kLoadtrimBlock, 0, false, false, "Loadtrim",
    CVarrowWattmodeTable::kLoadtrimLength};

// The blocks of a layout, QVN with or without its state table.
std::array<ExtendedBlockKind, 5> BlockKinds(bool qvnStates)
{
    ExtendedBlockKind qvn = kQvn;
    qvn.states = qvnStates;
    return {qvn, kQvx, kSamu, kAcp, kLoadtrim};
}

// The offset the extended header of a checked table gives the block, 0 for none.
std::uint32_t BlockOffset(const std::uint8_t* table, std::uint32_t field)
{
    if (Word(table + kHeaderSize) < kFanHeaderSize) {
        return 0;
    }
    const std::uint32_t extended = Word(table + kExtendedHeaderOffset);
    return extended != 0 && Word(table + extended) >= field + 2 ? Word(table + extended + field)
                                                                : 0;
}

// The parts of a block of a checked table; all 0 when it has none.
ExtendedBlockParts PartsOf(const std::uint8_t* table, const ExtendedBlockKind& kind)
{
    ExtendedBlockParts parts;
    const std::uint32_t offset = table != nullptr ? BlockOffset(table, kind.field) : 0;
    if (offset == 0 ||
        !LayExtendedBlock(table, Word(table + kStructureSize), offset, kind, &parts)) {
        return {};
    }
    return parts;
}

std::uint32_t DependencyCountByte(const std::uint8_t* table, std::uint32_t field)
{
    return table != nullptr && Word(table + kHeaderSize) >= kDependencyHeaderSize
               ? Word(table + field)
               : 0;
}

}  // namespace

std::vector<CVarrowWattmodeTable::RecordArray> CVarrowWattmodeTable::RecordArrays(
    const std::uint8_t* table)
{
    const RecordLayout layout = ArrayLayout();
    const std::array<ExtendedBlockKind, 5> kinds = BlockKinds(layout.qvnStates);
    const ExtendedBlockParts qvn = PartsOf(table, kinds[0]);
    const ExtendedBlockParts qvx = PartsOf(table, kinds[1]);
    const auto memory = [&](std::uint32_t field) {
        return layout.memoryDependencies ? DependencyCountByte(table, field) : 0;
    };
    return {
        {&m_vddcSclkTable, DependencyCountByte(table, kVddcOnEngineClockOffset),
         kDependencyEntrySize},
        {&m_vddciMclkTable, memory(kVddciOnMemoryClockOffset), kDependencyEntrySize},
        {&m_vddcMclkTable, memory(kVddcOnMemoryClockOffset), kDependencyEntrySize},
        {&m_mvddMclkTable, memory(kMvddOnMemoryClockOffset), kDependencyEntrySize},
        {&m_qvnClockInfo, qvn.records, kClockPairSize},
        {&m_qvnLimitTable, qvn.limits, kLimitSize},
        {&m_qvxClockInfo, qvx.records, kClockPairSize},
        {&m_qvxLimitTable, qvx.limits, kLimitSize},
        {&m_samuClockArray, PartsOf(table, kinds[2]).records, kMMClockSize},
        {&m_acpClockArray, PartsOf(table, kinds[3]).records, kMMClockSize},
    };
}

bool CVarrowWattmodeTable::CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                                            std::string* problem)
{
    if (!CGVWattmodeTable::CheckTableLayout(table, size, problem)) {
        return false;
    }
    for (const ExtendedBlockKind& kind : BlockKinds(ArrayLayout().qvnStates)) {
        ExtendedBlockParts parts;
        const std::uint32_t offset = BlockOffset(table, kind.field);
        if (offset != 0 && !LayExtendedBlock(table, size, offset, kind, &parts)) {
            *problem = std::string("the ") + kind.name + " block lies outside the table of " +
                       std::to_string(size) + " bytes";
            return false;
        }
    }
    return true;
}

bool CVarrowWattmodeTable::MovableExtendedBlocks(const std::uint8_t* table,
                                                 std::vector<ExtendedBlock>* blocks)
{
    return MovableBlocks(table, BlockKinds(ArrayLayout().qvnStates), blocks);
}

std::uint8_t* CVarrowWattmodeTable::RecordOfVoltage(const Records& records, std::uint32_t voltage)
{
    const auto found =
        std::find_if(records.begin(), records.end(),
                     [voltage](const std::uint8_t* r) { return Word(r) == voltage; });
    return found != records.end() ? *found : nullptr;
}

std::uint8_t* CVarrowWattmodeTable::PairOfVoltage(const Records& limits, const Records& pairs,
                                                  std::uint32_t voltage)
{
    const std::uint8_t* limit = RecordOfVoltage(limits, voltage);
    return limit != nullptr && limit[kLimitIndex] < pairs.size() ? pairs[limit[kLimitIndex]]
                                                                 : nullptr;
}

std::uint32_t CVarrowWattmodeTable::MMClock(const char* operation, std::uint32_t mode,
                                            std::uint32_t level, const std::uint8_t* record,
                                            std::uint32_t field)
{
    return Logged(operation, mode, level, record != nullptr ? Clock(record + field) : 0);
}

std::uint32_t CVarrowWattmodeTable::GetVCLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetVCLK", mode, level,
                   PairOfVoltage(m_qvxLimitTable, m_qvxClockInfo, GetVDDC(mode, level)), 0);
}

std::uint32_t CVarrowWattmodeTable::GetDCLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetDCLK", mode, level,
                   PairOfVoltage(m_qvxLimitTable, m_qvxClockInfo, GetVDDC(mode, level)),
                   kSecondClock);
}

std::uint32_t CVarrowWattmodeTable::GetEVCLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetEVCLK", mode, level,
                   PairOfVoltage(m_qvnLimitTable, m_qvnClockInfo, GetVDDC(mode, level)), 0);
}

std::uint32_t CVarrowWattmodeTable::GetECLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetECLK", mode, level,
                   PairOfVoltage(m_qvnLimitTable, m_qvnClockInfo, GetVDDC(mode, level)),
                   kSecondClock);
}

std::uint32_t CVarrowWattmodeTable::GetACPCLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetACPCLK", mode, level, RecordOfVoltage(m_acpClockArray, GetVDDC(mode, level)),
                   kMMClock);
}

std::uint32_t CVarrowWattmodeTable::GetSAMUCLK(std::uint32_t mode, std::uint32_t level)
{
    return MMClock("GetSAMUCLK", mode, level,
                   RecordOfVoltage(m_samuClockArray, GetVDDC(mode, level)), kMMClock);
}

bool CVarrowWattmodeTable::StoreMMClock(const char* operation, const char* block,
                                        std::uint32_t mode, std::uint32_t level,
                                        std::uint32_t clock, std::uint8_t* record,
                                        std::initializer_list<std::uint32_t> fields)
{
    if (record == nullptr) {
        Line(Error(), "::") << operation << "() mode = " << mode << ", state = " << level << ", "
                            << block << " info not found." << std::endl;
        return false;
    }
    for (const std::uint32_t field : fields) {
        StoreClock(record + field, clock);
    }
    Logged(operation, mode, level, clock);
    return true;
}

bool CVarrowWattmodeTable::SetVCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetVCLK", "QVX", mode, level, clock,
                        PairOfVoltage(m_qvxLimitTable, m_qvxClockInfo, GetVDDC(mode, level)), {0});
}

bool CVarrowWattmodeTable::SetDCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetDCLK", "QVX", mode, level, clock,
                        PairOfVoltage(m_qvxLimitTable, m_qvxClockInfo, GetVDDC(mode, level)),
                        {kSecondClock});
}

bool CVarrowWattmodeTable::SetECLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetECLK", "QVN", mode, level, clock,
                        PairOfVoltage(m_qvnLimitTable, m_qvnClockInfo, GetVDDC(mode, level)),
                        {0, kSecondClock});
}

bool CVarrowWattmodeTable::SetEVCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetEVCLK", "QVN", mode, level, clock,
                        PairOfVoltage(m_qvnLimitTable, m_qvnClockInfo, GetVDDC(mode, level)), {0});
}

bool CVarrowWattmodeTable::SetACPCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetACPCLK", "ACP", mode, level, clock,
                        RecordOfVoltage(m_acpClockArray, GetVDDC(mode, level)), {kMMClock});
}

// Its missing record is reported as ACP info, as the ACP clock's is.
bool CVarrowWattmodeTable::SetSAMUCLK(std::uint32_t mode, std::uint32_t level, std::uint32_t clock)
{
    return StoreMMClock("SetSAMUCLK", "ACP", mode, level, clock,
                        RecordOfVoltage(m_samuClockArray, GetVDDC(mode, level)), {kMMClock});
}

bool CVarrowWattmodeTable::StoreMMClockAll(const char* opening, const Records& records,
                                           std::uint32_t clock,
                                           std::initializer_list<std::uint32_t> fields)
{
    for (std::uint8_t* record : records) {
        Line(Debug(), opening) << clock << std::endl;
        for (const std::uint32_t field : fields) {
            StoreClock(record + field, clock);
        }
    }
    return true;
}

bool CVarrowWattmodeTable::SetDCLKAll(std::uint32_t clock)
{
    return StoreMMClockAll("::SetDCLKAll(), dclk = ", m_qvxClockInfo, clock, {kSecondClock});
}

bool CVarrowWattmodeTable::SetVCLKAll(std::uint32_t clock)
{
    return StoreMMClockAll("::SetVCLKAll(), vclk = ", m_qvxClockInfo, clock, {0});
}

bool CVarrowWattmodeTable::SetECLKAll(std::uint32_t clock)
{
    return StoreMMClockAll("::SetECLKAll(), eclk = ", m_qvnClockInfo, clock, {0, kSecondClock});
}

bool CVarrowWattmodeTable::SetSAMCLKAll(std::uint32_t clock)
{
    return StoreMMClockAll("::SetSAMCLKAll(), samclk = ", m_samuClockArray, clock, {kMMClock});
}

bool CVarrowWattmodeTable::SetACLKAll(std::uint32_t clock)
{
    return StoreMMClockAll("::SetACLKAll(), aclk = ", m_acpClockArray, clock, {kMMClock});
}
