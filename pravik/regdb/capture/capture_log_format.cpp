#include "pravik/regdb/capture/capture_log_format.h"

#include <algorithm>
#include <cstring>

namespace capturelog {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::uint32_t kDefinitionHeader = 8;

void Store32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.resize(bytes.size() + 4);
    Store32(bytes.data() + bytes.size() - 4, value);
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t Get32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

std::string Damaged(const std::string& what)
{
    return "Damaged capture log : " + what;
}

std::string EndsInside(const char* record)
{
    return Damaged(std::string("the file ends inside the ") + record + " record");
}

// The length word of a record that must fit in what is left of the file.
bool ReadLength(Reader& reader, const char* record, std::uint32_t& length, std::string& error)
{
    if (!reader.ReadWord(length) || length > reader.Remaining()) {
        error = EndsInside(record);
        return false;
    }
    return true;
}

bool ReadRegistryEntry(Reader& reader, RegistryMap& map, std::uint32_t& left, std::string& error)
{
    std::uint32_t size = 0;
    std::uint32_t id = 0;
    if (left < 8 || !reader.ReadWord(size) || !reader.ReadWord(id)) {
        error = EndsInside("registry map");
        return false;
    }
    left -= 8;
    if (size == 0 || size > kMaxRegistryNameSize || size > left) {
        error = Damaged("a registry map entry has a name size of " + std::to_string(size));
        return false;
    }
    std::vector<std::uint8_t> name(size);
    reader.Read(name);
    left -= size;
    if (std::find(name.begin(), name.end(), 0) != name.end() - 1) {
        error = Damaged("a registry map name is not ended by its one zero byte");
        return false;
    }
    if (!map.Insert(id, std::string(name.begin(), name.end() - 1))) {
        error =
            Damaged("the registry map names the id " + std::to_string(id) + " or its name twice");
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> HeaderRecord()
{
    std::vector<std::uint8_t> record;
    Put32(record, kHeaderSize);
    Put32(record, kVersion);
    record.insert(record.end(), kSignature, kSignature + std::strlen(kSignature) + 1);
    record.resize(4 + kHeaderSize, 0);
    return record;
}

std::vector<std::uint8_t> DeviceInfoRecord(const RegCaptureDeviceInfo& info)
{
    std::vector<std::uint8_t> record;
    Put32(record, RegCaptureDeviceInfo::kRecordSize);
    const auto payload = EncodeDeviceInfo(info);
    record.insert(record.end(), payload.begin(), payload.end());
    return record;
}

std::vector<std::uint8_t> RegistryMapRecord(const RegistryMap& map)
{
    std::uint32_t length = 4;
    for (const auto& entry : map.Entries()) {
        length += 8 + static_cast<std::uint32_t>(entry.second.size()) + 1;
    }
    std::vector<std::uint8_t> record;
    Put32(record, length);
    Put32(record, static_cast<std::uint32_t>(map.Entries().size()));
    for (const auto& [id, name] : map.Entries()) {
        Put32(record, static_cast<std::uint32_t>(name.size()) + 1);
        Put32(record, id);
        record.insert(record.end(), name.begin(), name.end());
        record.push_back(0);
    }
    return record;
}

std::vector<std::uint8_t> DefinitionRecord(const std::vector<CaptureItemDef>& items)
{
    std::vector<std::uint8_t> record;
    Put32(record, kDefinitionHeader + kItemDefSize * static_cast<std::uint32_t>(items.size()));
    Put32(record, kVersion);
    Put32(record, static_cast<std::uint32_t>(items.size()));
    for (const CaptureItemDef& item : items) {
        Put16(record, item.marker);
        Put16(record, item.reserved);
        Put32(record, item.id);
        Put32(record, item.space);
        Put32(record, item.offset);
    }
    return record;
}

// The record grows once: a sample of many registers is a few instructions a word.
void AppendValueRecord(std::span<const std::uint32_t> block, std::vector<std::uint8_t>& record)
{
    const std::size_t start = record.size();
    record.resize(start + 4 * (block.size() + 1));
    std::uint8_t* at = record.data() + start;
    Store32(at, static_cast<std::uint32_t>(block.size() * 4));
    for (const std::uint32_t word : block) {
        at += 4;
        Store32(at, word);
    }
}

bool Reader::Open(const std::string& path, std::string* error)
{
    m_start = 0;
    m_position = 0;
    m_hitEnd = false;
    m_buffer.clear();
    if (!m_file.Open(path, pravik::platform::kNoSizeLimit, error)) {
        m_size = 0;
        return false;
    }
    m_size = m_file.Size();
    return true;
}

bool Reader::Fill(std::size_t wanted)
{
    if (m_buffer.size() - m_start >= wanted) {
        return true;
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
    const std::size_t have = m_buffer.size();
    m_buffer.resize(have + std::max(wanted - have, kChunkSize));
    const std::size_t got =
        m_file.Read({reinterpret_cast<char*>(m_buffer.data() + have), m_buffer.size() - have});
    m_buffer.resize(have + got);
    return m_buffer.size() >= wanted;
}

bool Reader::Read(std::span<std::uint8_t> out)
{
    if (out.size() > Remaining() || !Fill(out.size())) {
        m_hitEnd = true;
        return false;
    }
    std::copy_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start), out.size(), out.begin());
    m_start += out.size();
    m_position += out.size();
    return true;
}

bool Reader::ReadWord(std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!Read(bytes)) {
        return false;
    }
    value = Get32(bytes);
    return true;
}

bool Reader::ReadWords(std::span<std::uint32_t> out)
{
    if (out.size() * 4 > Remaining() || !Fill(out.size() * 4)) {
        m_hitEnd = true;
        return false;
    }
    for (std::uint32_t& word : out) {
        ReadWord(word);
    }
    return true;
}

bool ReadHeader(Reader& reader, std::string& error)
{
    std::uint32_t length = 0;
    if (!ReadLength(reader, "header", length, error)) {
        return false;
    }
    if (length != kHeaderSize) {
        error = Damaged("the header record has the length " + std::to_string(length) + ", not " +
                        std::to_string(kHeaderSize));
        return false;
    }
    std::uint8_t header[kHeaderSize];
    reader.Read(header);
    const char* signature = reinterpret_cast<const char*>(header + 4);
    if (std::memcmp(signature, kSignature, std::strlen(kSignature) + 1) != 0) {
        error = "Cannot find ZORB LOG signature";
        return false;
    }
    return true;
}

bool ReadDeviceInfo(Reader& reader, RegCaptureDeviceInfo& info, std::string& error)
{
    std::uint32_t length = 0;
    if (!ReadLength(reader, "device information", length, error)) {
        return false;
    }
    if (length != RegCaptureDeviceInfo::kRecordSize) {
        error = Damaged("the device information record has the length " + std::to_string(length) +
                        ", not " + std::to_string(RegCaptureDeviceInfo::kRecordSize));
        return false;
    }
    std::array<std::uint8_t, RegCaptureDeviceInfo::kRecordSize> record{};
    reader.Read(record);
    info = DecodeDeviceInfo(record);
    return true;
}

bool ReadRegistryMap(Reader& reader, RegistryMap& map, std::uint32_t& count, std::string& error)
{
    std::uint32_t length = 0;
    if (!ReadLength(reader, "registry map", length, error)) {
        return false;
    }
    if (length < 4) {
        error = EndsInside("registry map");
        return false;
    }
    reader.ReadWord(count);
    map.Clear();
    std::uint32_t left = length - 4;
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        if (!ReadRegistryEntry(reader, map, left, error)) {
            return false;
        }
    }
    if (left != 0) {
        error = Damaged("the registry map record is " + std::to_string(left) +
                        " bytes longer than its entries");
        return false;
    }
    return true;
}

bool ReadDefinitions(Reader& reader, const char* what, std::vector<CaptureItemDef>& items,
                     std::string& error)
{
    std::uint32_t length = 0;
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!ReadLength(reader, what, length, error) || length < kDefinitionHeader) {
        error = EndsInside(what);
        return false;
    }
    reader.ReadWord(version);
    reader.ReadWord(count);
    if (length - kDefinitionHeader != std::uint64_t{count} * kItemDefSize) {
        error = Damaged(std::string("the ") + what + " record has the length " +
                        std::to_string(length) + " for " + std::to_string(count) + " items");
        return false;
    }
    items.assign(count, CaptureItemDef{});
    std::uint8_t bytes[kItemDefSize];
    for (CaptureItemDef& item : items) {
        reader.Read(bytes);
        item.marker = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
        item.reserved = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
        item.id = Get32(bytes + 4);
        item.space = Get32(bytes + 8);
        item.offset = Get32(bytes + 12);
    }
    return true;
}

bool ReadOneTimeValues(Reader& reader, std::size_t items, std::uint32_t& length,
                       std::vector<std::uint32_t>& block, std::string& error)
{
    if (!ReadLength(reader, "one time capture data", length, error)) {
        return false;
    }
    const std::uint64_t expected = 4 * (kValueBlockWords + std::uint64_t{items});
    if (length != expected && !(length == 0 && items == 0)) {
        error = Damaged("the one time capture data record has the length " +
                        std::to_string(length) + ", not " + std::to_string(expected));
        return false;
    }
    block.assign(length / 4, 0);
    reader.ReadWords(block);
    if (!block.empty() && block[2] != items) {
        error = Damaged("the one time capture data record counts " + std::to_string(block[2]) +
                        " items, not " + std::to_string(items));
        return false;
    }
    return true;
}

}  // namespace capturelog
