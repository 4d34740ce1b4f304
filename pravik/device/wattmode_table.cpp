#include "pravik/device/wattmode_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table_layout.h"

using namespace wattmode;

namespace {

constexpr std::uint8_t kMinFormatRevision = 4;
constexpr std::uint8_t kSupportedContentRevision = 1;

std::string Outside(const std::string& what, std::uint32_t size)
{
    return what + " lies outside the table of " + std::to_string(size) + " bytes";
}

std::string Of(const char* what, std::uint32_t index, std::uint32_t state)
{
    return std::string(what) + " " + std::to_string(index) + " of state " + std::to_string(state);
}

// The records of every state entry: the entry, its non-clock record and its clock records.
bool CheckStates(const std::uint8_t* table, std::uint32_t size, std::string* problem)
{
    const std::uint32_t entrySize = table[kStateEntrySize];
    const std::uint32_t clockSize = table[kClockInfoSize];
    const std::uint32_t nonClockSize = table[kNonClockSize];
    const std::uint32_t states = Word(table + kStateArrayOffset);
    const std::uint32_t clocks = Word(table + kClockArrayOffset);
    const std::uint32_t nonClocks = Word(table + kNonClockArrayOffset);
    for (std::uint32_t s = 0; s < table[kNumStates]; ++s) {
        const std::uint32_t entry = states + s * entrySize;
        if (!Inside(size, entry, std::max(entrySize, 1u))) {
            *problem = Outside("the entry of state " + std::to_string(s), size);
            return false;
        }
        const std::uint32_t nonClock = table[entry];
        if (!Inside(size, nonClocks + nonClock * nonClockSize,
                    std::max(nonClockSize, kShortNonClockSize))) {
            *problem = Outside(Of("the non-clock record", nonClock, s), size);
            return false;
        }
        for (std::uint32_t j = 1; j < entrySize; ++j) {
            const std::uint32_t clock = table[entry + j];
            if (!Inside(size, clocks + clock * clockSize, kClockRecordSize)) {
                *problem = Outside(Of("the clock record", clock, s), size);
                return false;
            }
        }
    }
    return true;
}

bool CheckSubTable(std::uint32_t size, std::uint32_t offset, std::uint32_t length,
                   const std::string& name, std::string* problem)
{
    if (!Inside(size, offset, length)) {
        *problem = Outside("the " + name, size);
        return false;
    }
    return true;
}

// The sub-tables that the header's size gives and whose offsets are not 0.
bool CheckSubTables(const std::uint8_t* table, std::uint32_t size, std::uint32_t header,
                    std::string* problem)
{
    if (header >= kPolicyHeaderSize &&
        !CheckSubTable(size, Word(table + kPolicyOffset), table[kPolicyCount] * kPolicyEntrySize,
                       "custom thermal policy array", problem)) {
        return false;
    }
    if (header >= kFanHeaderSize) {
        const std::uint32_t fan = Word(table + kFanTableOffset);
        const std::uint32_t extended = Word(table + kExtendedHeaderOffset);
        if (fan != 0 && !CheckSubTable(size, fan, kFanTableSize, "fan table", problem)) {
            return false;
        }
        if (extended != 0 &&
            (!CheckSubTable(size, extended, 2, "extended header", problem) ||
             !CheckSubTable(size, extended, Word(table + extended), "extended header", problem))) {
            return false;
        }
    }
    for (const CountedTable& counted : kCountedTables) {
        const std::uint32_t offset =
            header >= counted.headerSize ? Word(table + counted.offsetField) : 0;
        if (offset != 0 && (!CheckSubTable(size, offset, 1, counted.name, problem) ||
                            !CheckSubTable(size, offset + 1, table[offset] * counted.entrySize,
                                           counted.name, problem))) {
            return false;
        }
    }
    return true;
}

struct Span {
    std::uint32_t offset;
    std::uint32_t length;
    std::string name;
};

bool Overlap(const Span& a, std::uint32_t offset, std::uint32_t length)
{
    return a.length != 0 && length != 0 && offset < a.offset + a.length &&
           a.offset < offset + length;
}

// The bytes that give the table its shape: header, state array and sub-tables.
std::vector<Span> StructureSpans(const std::uint8_t* table, std::uint32_t header)
{
    std::vector<Span> spans = {
        {0, header, "the header"},
        {Word(table + kStateArrayOffset), table[kNumStates] * std::uint32_t{table[kStateEntrySize]},
         "the state array"}};
    for (const SubTable& sub : SubTables(table)) {
        // The extended header's size word counts even where it gives a size below 2.
        const std::uint32_t least = sub.field == kExtendedHeaderOffset ? 2 : 0;
        spans.push_back({sub.offset, std::max(sub.length, least), "a sub-table"});
    }
    return spans;
}

// The records the edits write (every clock record a state uses, and the long non-clock records
// that hold the video clocks) lie apart from the bytes that give the table its shape, so that
// no edit changes what was checked here.
bool CheckRecordsApart(const std::uint8_t* table, std::uint32_t header, std::string* problem)
{
    const std::vector<Span> structure = StructureSpans(table, header);
    const std::uint32_t entrySize = table[kStateEntrySize];
    const std::uint32_t nonClockSize = table[kNonClockSize];
    const std::uint32_t states = Word(table + kStateArrayOffset);
    for (std::uint32_t s = 0; s < table[kNumStates]; ++s) {
        const std::uint8_t* entry = table + states + s * entrySize;
        std::vector<Span> written;
        if (nonClockSize == kLongNonClockSize) {
            written.push_back({Word(table + kNonClockArrayOffset) + entry[0] * nonClockSize,
                               nonClockSize, Of("the non-clock record", entry[0], s)});
        }
        for (std::uint32_t j = 1; j < entrySize; ++j) {
            written.push_back(
                {Word(table + kClockArrayOffset) + entry[j] * std::uint32_t{table[kClockInfoSize]},
                 kClockRecordSize, Of("the clock record", entry[j], s)});
        }
        for (const Span& record : written) {
            for (const Span& part : structure) {
                if (Overlap(part, record.offset, record.length)) {
                    *problem = record.name + " overlaps " + part.name;
                    return false;
                }
            }
        }
    }
    return true;
}

// The state array of the variable layout: each record, its non-clock record and its clock-info
// records inside the table.
bool CheckVariableStateArray(const std::uint8_t* table, std::uint32_t size, std::string* problem,
                             bool strideFromHeader)
{
    const std::uint32_t clocks = Word(table + kClockArrayOffset);
    const std::uint32_t nonClocks = Word(table + kNonClockArrayOffset);
    std::uint32_t position = Word(table + kStateArrayOffset);
    if (!Inside(size, position, 1) || !Inside(size, clocks, kVariableArrayHeader) ||
        !Inside(size, nonClocks, kVariableArrayHeader)) {
        *problem = Outside("an array header", size);
        return false;
    }
    const std::uint32_t entrySize = table[clocks + 1];
    const std::uint32_t stride = strideFromHeader ? table[nonClocks + 1] : kVariableNonClockStride;
    if (stride < kShortNonClockSize) {
        *problem = "its non-clock records of " + std::to_string(stride) +
                   " bytes are shorter than " + std::to_string(kShortNonClockSize);
        return false;
    }
    const std::uint32_t states = table[position++];
    for (std::uint32_t s = 0; s < states; ++s) {
        const std::string state = " of state " + std::to_string(s);
        if (!Inside(size, position, 2) ||
            !Inside(size, position, 2 + std::max<std::uint32_t>(table[position], 1))) {
            *problem = Outside("the record" + state, size);
            return false;
        }
        const std::uint32_t levels = table[position];
        if (!Inside(size, nonClocks + kVariableArrayHeader + table[position + 1] * stride,
                    stride)) {
            *problem = Outside("the non-clock record" + state, size);
            return false;
        }
        for (std::uint32_t j = 0; j < levels; ++j) {
            if (!Inside(size, clocks + kVariableArrayHeader + table[position + 2 + j] * entrySize,
                        kClockRecordSize)) {
                *problem =
                    Outside("the clock-info record of level " + std::to_string(j) + state, size);
                return false;
            }
        }
        position += 2 + std::max<std::uint32_t>(levels, 1);
    }
    return true;
}

}  // namespace

CWattmodeTable::CWattmodeTable(const std::uint8_t* image) : CWattmodeTable(image, nullptr) {}

CWattmodeTable::CWattmodeTable(const std::uint8_t* image, CVoltageControl* voltageControl)
    : m_pImage(image), m_pVoltageControl(voltageControl)
{
}

CWattmodeTable::CWattmodeTable(const CWattmodeTable& other)
    : m_tableSize(other.m_tableSize),
      m_pImage(other.m_pImage),
      m_pVoltageControl(other.m_pVoltageControl),
      m_bootClockInfoOffset(other.m_bootClockInfoOffset),
      m_bTableValid(other.m_bTableValid),
      m_numWMModes(other.m_numWMModes),
      m_formatRevision(other.m_formatRevision),
      m_contentRevision(other.m_contentRevision),
      m_bootWMMode(other.m_bootWMMode),
      m_maxNonClockIndex(other.m_maxNonClockIndex),
      m_entries(other.m_entries),
      m_overrideFileName(other.m_overrideFileName)
{
    if (other.m_pTable != nullptr) {
        m_pTable = std::make_unique<std::uint8_t[]>(m_tableSize);
        std::memcpy(m_pTable.get(), other.m_pTable.get(), m_tableSize);
    }
}

CWattmodeTable::~CWattmodeTable() = default;

std::unique_ptr<CWattmodeTable> CWattmodeTable::Clone()
{
    return CloneOf(*this);
}

const char* CWattmodeTable::GetClassName()
{
    return "CWattmodeTable";
}

void CWattmodeTable::AddLevelEntry(const WattmodeStateEntry& entry, const char* indexLabel)
{
    if (entry.BootState != 0) {
        m_bootClockInfoOffset = static_cast<std::uint16_t>(entry.ClockInfoEntryOffset);
    }
    if (entry.ULVState != 0) {
        m_ulvClockMask |= 1u << (entry.ClockArrayIndex % 32);
    }
    Line(Debug(), "DPM state = ") << entry.DPMState << std::endl;
    Line(Debug(), "entry.BootState            = ") << int{entry.BootState} << std::endl;
    Line(Debug(), "entry.ULVState             = ") << int{entry.ULVState} << std::endl;
    Line(Debug(), indexLabel) << entry.StateIndex << std::endl;
    Line(Debug(), "entry.ClockArrayIndex      = ") << entry.ClockArrayIndex << std::endl;
    Line(Debug(), "entry.ClockInfoEntryOffset = ") << entry.ClockInfoEntryOffset << std::endl;
    m_entries.push_back(entry);
}

std::ostream& CWattmodeTable::Line(std::ostream& stream, const char* text)
{
    return stream << std::dec << GetClassName() << text;
}

bool CWattmodeTable::Initialize()
{
    if (m_pImage == nullptr) {
        Error() << "CWattmodeTable::Initialize() - ROM pointer invalid." << std::endl;
        return false;
    }
    const std::uint8_t* table = VANTABIOS_GetWattmodeInfo(m_pImage);
    if (table == nullptr) {
        Error() << "CWattmodeTable::Initialize() - cannot obtain valid pointer to the Wattmode "
                   "table binary."
                << std::endl;
        return false;
    }
    return ImportWattmodeTable(table);
}

bool CWattmodeTable::IsFormatSupported(std::uint8_t format, std::uint8_t content)
{
    return FormatFrom(format, content, kMinFormatRevision);
}

bool CWattmodeTable::FormatFrom(std::uint8_t format, std::uint8_t content, std::uint8_t minFormat)
{
    if (format < minFormat) {
        Line(Debug(), "::IsFormatSupported() - Table Format Rev is not supported.") << std::endl;
        return false;
    }
    if (content != kSupportedContentRevision) {
        Line(Debug(), "::IsFormatSupported() - Table Content Rev is not supported.") << std::endl;
        return false;
    }
    Line(Debug(), "is supporting the specified format : ") << std::endl;
    Line(Debug(), "Table Format Rev = ") << unsigned{format} << std::endl;
    Line(Debug(), "Table Content Rev = ") << unsigned{content} << std::endl;
    return true;
}

bool CWattmodeTable::CheckTableLayout(const std::uint8_t* table, std::uint32_t size,
                                      std::string* problem)
{
    if (table[kFormatRevision] >= kVariableLayoutFormat) {
        return CheckVariableLayout(table, size, problem);
    }
    return CheckHeader(table, size, problem) && CheckStates(table, size, problem) &&
           CheckHeaderSubTables(table, size, problem) &&
           CheckRecordsApart(table, Word(table + kHeaderSize), problem);
}

bool CWattmodeTable::CheckHeader(const std::uint8_t* table, std::uint32_t size,
                                 std::string* problem)
{
    if (!Inside(size, kHeaderSize, 2)) {
        *problem = Outside("the header size field", size);
        return false;
    }
    const std::uint32_t header = Word(table + kHeaderSize);
    if (header < kMinHeaderSize || header > size) {
        *problem = "its header size " + std::to_string(header) + " is not from " +
                   std::to_string(kMinHeaderSize) + " to its " + std::to_string(size) + " bytes";
        return false;
    }
    return true;
}

bool CWattmodeTable::CheckHeaderSubTables(const std::uint8_t* table, std::uint32_t size,
                                          std::string* problem)
{
    return CheckSubTables(table, size, Word(table + kHeaderSize), problem);
}

bool CWattmodeTable::ImportWattmodeTableBounded(const std::uint8_t* table, std::uint32_t length)
{
    if (table != nullptr && (length <= kContentRevision || Word(table + kStructureSize) > length)) {
        Line(Error(), "::ImportWattmodeTable() - table refused: its size is more than the ")
            << length << " bytes given" << std::endl;
        m_bTableValid = false;
        return false;
    }
    return ImportWattmodeTable(table);
}

bool CWattmodeTable::ImportWattmodeTable(const std::uint8_t* table)
{
    m_bTableValid = false;
    if (table == nullptr) {
        Line(Error(), "::ImportWattmodeTable() - table pointer is NULL") << std::endl;
        return false;
    }
    if (!IsFormatSupported(table[kFormatRevision], table[kContentRevision])) {
        return false;
    }
    const std::uint32_t size = Word(table + kStructureSize);
    if (size == 0) {
        Line(Debug(), "::IsFormatSupported() - Unable to calculate WM table size.") << std::endl;
        return false;
    }
    std::string problem;
    if (!CheckTableLayout(table, size, &problem)) {
        Line(Error(), "::ImportWattmodeTable() - table refused: ") << problem << std::endl;
        return false;
    }
    Line(Debug(), "ImportWattmodeTable : PTR = 0x")
        << std::hex << reinterpret_cast<std::uintptr_t>(table) << std::dec << std::endl;
    m_entries.clear();
    auto copy = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(copy.get(), table, size);
    m_pTable = std::move(copy);
    m_tableSize = size;
    // The revisions of the copy: a refused table leaves the copy answering as before.
    m_formatRevision = m_pTable[kFormatRevision];
    m_contentRevision = m_pTable[kContentRevision];
    ParseStates();
    m_bTableValid = true;
    Line(Debug(), "::ImportWattmodeTable() - done") << std::endl;
    return true;
}

bool CWattmodeTable::ExportWattmodeTable(std::uint8_t* buffer, std::uint32_t* size)
{
    if (*size < m_tableSize) {
        Line(Debug(), "::ExportWattmodeTable - buffer size too small = ") << *size << std::endl;
        return false;
    }
    if (m_tableSize != 0) {
        std::memcpy(buffer, m_pTable.get(), m_tableSize);
    }
    *size = m_tableSize;
    return true;
}

void CWattmodeTable::ParseStates()
{
    const std::uint8_t* table = m_pTable.get();
    if (table[kFormatRevision] >= kVariableLayoutFormat) {
        ParseVariableStates();
        return;
    }
    const std::uint32_t entrySize = table[kStateEntrySize];
    m_numWMModes = table[kNumStates];
    Line(Debug(), "m_numWMModes = ") << m_numWMModes << std::endl;
    Line(Debug(), "wmlib_header->ucStateEntrySize = ") << entrySize << std::endl;
    m_ulvClockMask = 0;
    // The highest index of this table, so that a grown table copies only its own records.
    m_maxNonClockIndex = 0;
    for (std::uint16_t s = 0; s < m_numWMModes; ++s) {
        const std::uint8_t* entry = table + Word(table + kStateArrayOffset) + s * entrySize;
        const std::uint32_t nonClock = entry[0];
        m_maxNonClockIndex = std::max(m_maxNonClockIndex, nonClock);
        const std::uint8_t* record =
            table + Word(table + kNonClockArrayOffset) + nonClock * table[kNonClockSize];
        const std::uint16_t classification = Word(record + kClassification);
        const bool boot = (classification & kBootState) != 0;
        const bool ulv = (record[kClassification2] & kULVState) != 0;
        if (boot) {
            m_bootWMMode = s;
        }
        for (std::uint16_t j = 0; j + 1u < entrySize; ++j) {
            const std::uint16_t clock = entry[1 + j];
            const std::uint32_t offset =
                Word(table + kClockArrayOffset) + clock * std::uint32_t{table[kClockInfoSize]};
            AddLevelEntry({static_cast<std::uint8_t>(boot), static_cast<std::uint8_t>(ulv),
                           classification, s, j, clock, offset},
                          "entry.StateIndex           = ");
        }
    }
}

std::uint8_t* CWattmodeTable::GetTableData()
{
    return m_pTable.get();
}

std::uint32_t CWattmodeTable::GetTableSize()
{
    return m_tableSize;
}

bool CWattmodeTable::IsTableValid()
{
    return m_bTableValid;
}

std::uint32_t CWattmodeTable::GetNumWMModes()
{
    return m_numWMModes;
}

std::uint32_t CWattmodeTable::GetBootWMMode()
{
    return m_bootWMMode;
}

std::uint16_t CWattmodeTable::HeaderWord(std::uint32_t offset) const
{
    return Word(m_pTable.get() + offset);
}

std::uint8_t CWattmodeTable::HeaderByte(std::uint32_t offset) const
{
    return m_pTable[offset];
}

std::uint8_t* CWattmodeTable::FindNonClockInfo(std::uint32_t mode)
{
    if (m_pTable != nullptr && m_pTable[kFormatRevision] >= kVariableLayoutFormat) {
        return FindVariableNonClockInfo(mode);
    }
    Line(Debug(), "::FindNonClockInfo() - mode = ") << mode << std::endl;
    if (m_pTable == nullptr) {
        Line(Error(), "::FindNonClockInfo() - Wattmode Table not found (pointer NULL)")
            << std::endl;
        return nullptr;
    }
    if (mode >= HeaderByte(kNumStates)) {
        return nullptr;
    }
    const std::uint8_t* entry =
        m_pTable.get() + HeaderWord(kStateArrayOffset) + mode * HeaderByte(kStateEntrySize);
    return m_pTable.get() + HeaderWord(kNonClockArrayOffset) + entry[0] * HeaderByte(kNonClockSize);
}

std::uint8_t* CWattmodeTable::FindStateById(std::uint32_t mode, std::uint32_t level)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry.StateIndex == mode && entry.DPMState == level;
    });
    return found != m_entries.end() ? GetTableData() + found->ClockInfoEntryOffset : nullptr;
}

std::uint32_t CWattmodeTable::GetNonClockInfoVer()
{
    const std::uint8_t* table = GetTableData();
    if (table == nullptr) {
        return 0;
    }
    std::uint32_t size = table[kNonClockSize];
    const std::uint32_t revision = table[kFormatRevision] * 256u + table[kContentRevision];
    if (revision == kVariableLayoutRevision) {
        const std::uint32_t sizeByte = Word(table + kNonClockArrayOffset) + 1;
        size = Inside(GetTableSize(), sizeByte, 1) ? table[sizeByte] : 0;
    }
    if (size == kShortNonClockSize) {
        return 1;
    }
    if (size == kLongNonClockSize) {
        return 2;
    }
    Line(Error(), "::GetNonClockInfoVer() - unrecognized NonClockInfo size = ")
        << size << std::endl;
    return 0;
}

const std::uint8_t* CWattmodeTable::FindStateEntry(std::uint32_t mode, const std::uint8_t* table)
{
    if (table == nullptr) {
        return nullptr;
    }
    const std::uint32_t size = Word(table + kStructureSize);
    if (!Inside(size, kStateArrayOffset, 2)) {
        return nullptr;
    }
    std::uint32_t position = Word(table + kStateArrayOffset);
    if (!Inside(size, position, 1)) {
        return nullptr;
    }
    const std::uint32_t count = table[position++];
    for (std::uint32_t i = 0; i < count && Inside(size, position, 2); ++i) {
        const std::uint32_t length = 2 + std::max<std::uint32_t>(table[position], 1);
        if (!Inside(size, position, length)) {
            return nullptr;
        }
        if (i == mode) {
            return table + position;
        }
        position += length;
    }
    return nullptr;
}

bool CWattmodeTable::CheckVariableLayout(const std::uint8_t* table, std::uint32_t size,
                                         std::string* problem)
{
    return CheckHeader(table, size, problem) &&
           CheckVariableStateArray(table, size, problem, NonClockStrideFromHeader()) &&
           CheckHeaderSubTables(table, size, problem);
}

std::uint32_t CWattmodeTable::VariableClockInfoOffset(std::uint32_t index) const
{
    const std::uint32_t clocks = HeaderWord(kClockArrayOffset);
    return index * m_pTable[clocks + 1] + clocks + kVariableArrayHeader;
}

// 0 when the header puts the non-clock array's stride byte outside the table.
std::uint32_t CWattmodeTable::VariableNonClockStride() const
{
    if (!NonClockStrideFromHeader()) {
        return kVariableNonClockStride;
    }
    const std::uint32_t strideAt = HeaderWord(kNonClockArrayOffset) + 1;
    return strideAt < m_tableSize ? m_pTable[strideAt] : 0;
}

std::uint32_t CWattmodeTable::VariableNonClockOffset(std::uint32_t index) const
{
    return HeaderWord(kNonClockArrayOffset) + kVariableArrayHeader +
           index * VariableNonClockStride();
}

void CWattmodeTable::ParseVariableStates()
{
    const std::uint8_t* table = m_pTable.get();
    m_numWMModes = table[HeaderWord(kStateArrayOffset)];
    Line(Debug(), "m_numWMModes = ") << m_numWMModes << std::endl;
    m_ulvClockMask = 0;
    for (std::uint16_t m = 0; m < m_numWMModes; ++m) {
        const std::uint8_t* state = FindStateEntry(m, table);
        const std::uint8_t* record = table + VariableNonClockOffset(state[1]);
        const std::uint16_t classification = Word(record + kClassification);
        const bool boot = (classification & kBootState) != 0;
        const bool ulv = (Word(record + kClassification2) & kULVState) != 0;
        if (boot) {
            m_bootWMMode = m;
        }
        for (std::uint16_t j = 0; j < state[0]; ++j) {
            const std::uint16_t clock = state[2 + j];
            AddLevelEntry({static_cast<std::uint8_t>(boot), static_cast<std::uint8_t>(ulv),
                           classification, m, j, clock, VariableClockInfoOffset(clock)},
                          "entry.WMStateIndex         = ");
        }
    }
}

std::uint8_t* CWattmodeTable::FindVariableNonClockInfo(std::uint32_t mode)
{
    Line(Debug(), "::FindNonClockInfo() - mode = ") << mode << std::endl;
    const std::uint8_t* state =
        mode < m_numWMModes ? FindStateEntry(mode, m_pTable.get()) : nullptr;
    if (state == nullptr) {
        Line(Error(), "::FindNonClockInfo() - mode = ") << mode << " out of range" << std::endl;
        return nullptr;
    }
    const std::uint32_t stride = VariableNonClockStride();
    const std::uint32_t offset = VariableNonClockOffset(state[1]);
    if (stride == 0 || !Inside(m_tableSize, offset, stride)) {
        Line(Error(), "::FindNonClockInfo() - mode = ")
            << mode << " : its non-clock record lies outside the table" << std::endl;
        return nullptr;
    }
    return m_pTable.get() + offset;
}
