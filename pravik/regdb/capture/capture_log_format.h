#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/files.h"
#include "pravik/regdb/capture/capture_device_info.h"
#include "pravik/regdb/capture/capture_item.h"
#include "pravik/regdb/capture/registry_map.h"

// The ZORBLOG capture log: little-endian records of a u32 payload length and the payload, in
// this order: header, device information, registry map, one-time item definitions, one-time
// values, periodic item definitions, then one record per periodic sample.
namespace capturelog {

inline constexpr std::uint32_t kVersion = 1;
inline constexpr const char* kSignature = "ZORBLOG";
inline constexpr std::uint32_t kHeaderSize = 32;
inline constexpr std::uint32_t kItemDefSize = 16;
// A value block: sample index, a reserved word and the item count before the values.
inline constexpr std::uint32_t kValueBlockWords = 3;
// A registry name with its zero byte.
inline constexpr std::uint32_t kMaxRegistryNameSize = 256;

// Whole records, the length word included.
std::vector<std::uint8_t> HeaderRecord();
std::vector<std::uint8_t> DeviceInfoRecord(const RegCaptureDeviceInfo& info);
std::vector<std::uint8_t> RegistryMapRecord(const RegistryMap& map);
std::vector<std::uint8_t> DefinitionRecord(const std::vector<CaptureItemDef>& items);
// A value block as its record; an empty block gives the length 0 alone.
void AppendValueRecord(std::span<const std::uint32_t> block, std::vector<std::uint8_t>& record);

// Reads a log from its start, counting what is left of the file, so that no length taken from
// the file leads a read past its end.
class Reader {
public:
    bool Open(const std::string& path, std::string* error);
    std::uint64_t Position() const { return m_position; }
    std::uint64_t Remaining() const { return m_size - m_position; }
    // False, with nothing consumed, when fewer bytes are left.
    bool Read(std::span<std::uint8_t> out);
    bool ReadWord(std::uint32_t& value);
    bool ReadWords(std::span<std::uint32_t> out);
    // Whether a read found fewer bytes than it asked for.
    bool HitEnd() const { return m_hitEnd; }

private:
    bool Fill(std::size_t wanted);

    pravik::platform::InputFile m_file;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    bool m_hitEnd = false;
};

// The records of the fixed part, read and checked against the file; false with the reason in
// error. The header's version word is not checked, only its signature.
bool ReadHeader(Reader& reader, std::string& error);
bool ReadDeviceInfo(Reader& reader, RegCaptureDeviceInfo& info, std::string& error);
bool ReadRegistryMap(Reader& reader, RegistryMap& map, std::uint32_t& count, std::string& error);
bool ReadDefinitions(Reader& reader, const char* what, std::vector<CaptureItemDef>& items,
                     std::string& error);
// The one-time value block of the items read before: empty (length 0) only without items.
bool ReadOneTimeValues(Reader& reader, std::size_t items, std::uint32_t& length,
                       std::vector<std::uint32_t>& block, std::string& error);

}  // namespace capturelog
