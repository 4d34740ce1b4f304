#include "pravik/powerstate/host/static_memory_pool_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <memory>
#include <stdexcept>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/platform/files.h"

using pravik::powerstate::PoolRecord;
using pravik::powerstate::PoolSaveLayout;

namespace {

// The library keeps records with pointers and 64-bit words in its blocks.
constexpr std::uint64_t kBlockAlignment = alignof(std::max_align_t);

// The buffers are part of the library's static data, zero when it is loaded.
alignas(kBlockAlignment) std::uint8_t
    g_buffers[CStaticMemoryPoolManager::kPoolCount][CStaticMemoryPoolManager::kBufferSize];

struct PoolEntry {
    std::unique_ptr<CStaticMemoryPoolManager> pool;
    std::uint16_t key;
};

// Kept until the tool root's destructor, which may run after the other statics are gone.
std::vector<PoolEntry>& Pools()
{
    static auto* pools = new std::vector<PoolEntry>;
    return *pools;
}

std::string SaveFileName(std::uint16_t key)
{
    char name[16];
    std::snprintf(name, sizeof name, "PERS%04x.MEM", unsigned{key});
    return name;
}

std::uint64_t AlignUp(std::uint64_t position)
{
    return (position + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

std::uint64_t AddressOf(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// The largest file a pool writes: every byte of the buffer a block of its own.
constexpr std::uint64_t kMaxSaveFileBytes =
    pravik::powerstate::kPoolFileFixedBytes + CStaticMemoryPoolManager::kBufferSize +
    std::uint64_t{CStaticMemoryPoolManager::kBufferSize} * pravik::powerstate::kPoolRecordBytes;

void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::ostream& Address(std::ostream& out, std::uint64_t address)
{
    return out << std::hex << std::uppercase << std::setfill('0') << std::setw(8) << address
               << std::nouppercase << std::setfill(' ') << std::dec;
}

}  // namespace

CStaticMemoryPoolManager* CStaticMemoryPoolManager::Instance(std::uint8_t bus, std::uint8_t devfn)
{
    const auto key = static_cast<std::uint16_t>(bus << 8 | devfn);
    if (auto debug = Debug()) {
        debug << "CStaticMemoryPoolManager::Instance(), bndn = 0x" << std::hex << key << std::dec
              << std::endl;
    }
    std::vector<PoolEntry>& pools = Pools();
    for (const PoolEntry& entry : pools) {
        if (entry.key == key) {
            return entry.pool.get();
        }
    }
    const std::string fileName = SaveFileName(key);
    if (pools.size() >= kPoolCount) {
        Error() << "FATAL ERROR: CStaticMemoryPoolManager::Instance() for file : " << fileName
                << ", instantiation of CStaticMemoryPoolManager failed!!" << std::endl;
        return nullptr;
    }
    pools.push_back(
        {std::make_unique<CStaticMemoryPoolManager>(g_buffers[pools.size()], kBufferSize, fileName),
         key});
    return pools.back().pool.get();
}

void CStaticMemoryPoolManager::DestroyAll()
{
    Pools().clear();
}

CStaticMemoryPoolManager::CStaticMemoryPoolManager(std::uint8_t* managed, std::uint32_t size,
                                                   std::string name)
    : m_buffer(managed), m_bufferSize(size), m_fileName(std::move(name))
{
    if (managed == nullptr || size == 0) {
        throw std::runtime_error(
            "CStaticMemoryPoolManager() incorrect buffer pointer or size specified");
    }
}

std::uint64_t CStaticMemoryPoolManager::BufferAddress() const
{
    return AddressOf(m_buffer);
}

bool CStaticMemoryPoolManager::Allocate(std::uint32_t size, void** block)
{
    const std::uint64_t end = BufferAddress() + m_bufferSize;
    std::uint64_t position = BufferAddress();
    auto next = m_records.begin();
    for (; next != m_records.end(); ++next) {
        if (next->start >= position && next->start - position >= size) {
            break;
        }
        position = std::max(position, AlignUp(next->start + next->size));
    }
    if (next == m_records.end() && (position > end || end - position < size)) {
        return false;
    }
    m_records.insert(std::upper_bound(m_records.begin(), m_records.end(), position,
                                      [](std::uint64_t start, const PoolRecord& record) {
                                          return start < record.start;
                                      }),
                     PoolRecord{position, size});
    ++m_allocationCount;
    m_allocatedBytes += size;
    *block = m_buffer + (position - BufferAddress());
    return true;
}

bool CStaticMemoryPoolManager::Release(const void* block)
{
    const std::uint64_t start = AddressOf(block);
    const auto found =
        std::find_if(m_records.begin(), m_records.end(),
                     [start](const PoolRecord& record) { return record.start == start; });
    if (found == m_records.end()) {
        return false;
    }
    ++m_releaseCount;
    m_allocatedBytes -= found->size;
    m_records.erase(found);
    return true;
}

bool CStaticMemoryPoolManager::ResetAndAllocate(std::uint32_t size, void** block)
{
    m_records.clear();
    if (!Allocate(size, block)) {
        return false;
    }
    m_inUse = true;
    return true;
}

void CStaticMemoryPoolManager::AddToChecksum(const void* data, std::int32_t length)
{
    m_checksum = pravik::powerstate::AddPieceToChecksum(
        m_checksum, {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
    auto debug = Debug();
    debug << "CStaticMemoryPoolManager::AddToChecksum() - ptr = ";
    Address(debug, AddressOf(data)) << ", size = " << length << ", checksum = 0x" << std::hex
                                    << m_checksum << std::dec << std::endl;
}

std::vector<std::uint8_t> CStaticMemoryPoolManager::SaveFileBytes()
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pravik::powerstate::kPoolFileFixedBytes + m_bufferSize +
                  m_records.size() * pravik::powerstate::kPoolRecordBytes);
    // Each piece is added to the checksum as it lies in the file.
    const auto add = [this, &bytes](std::uint64_t value, std::size_t size) {
        AppendLittleEndian(bytes, value, size);
        AddToChecksum(bytes.data() + bytes.size() - size, static_cast<std::int32_t>(size));
    };
    add(BufferAddress(), pravik::powerstate::kPoolAddressBytes);
    add(m_bufferSize, pravik::powerstate::kPoolWordBytes);
    bytes.insert(bytes.end(), m_buffer, m_buffer + m_bufferSize);
    AddToChecksum(bytes.data() + bytes.size() - m_bufferSize,
                  static_cast<std::int32_t>(m_bufferSize));
    add(m_records.size(), pravik::powerstate::kPoolWordBytes);
    for (const PoolRecord& record : m_records) {
        add(record.start, pravik::powerstate::kPoolAddressBytes);
        add(record.size, pravik::powerstate::kPoolWordBytes);
    }
    AppendLittleEndian(bytes, m_checksum, pravik::powerstate::kPoolWordBytes);
    return bytes;
}

bool CStaticMemoryPoolManager::Save()
{
    if (m_saveBlocked || !m_inUse) {
        return false;
    }
    if (auto debug = Debug()) {
        debug << "CStaticMemoryPoolManager::Save() FileName = " << m_fileName << std::endl;
    }
    DumpState();
    m_checksum = 0;
    const std::vector<std::uint8_t> bytes = SaveFileBytes();
    std::string error;
    if (!pravik::platform::WriteOwnPrivateFile(m_fileName, bytes, &error)) {
        Error() << "CStaticMemoryPoolManager::Save() - " << error << std::endl;
        return false;
    }
    m_saved = SavedFile{m_digest.Of(bytes), bytes.size()};
    return true;
}

bool CStaticMemoryPoolManager::Refuse(const std::string& reason)
{
    Error() << "CStaticMemoryPoolManager::Restore() - save file " << m_fileName
            << " refused: " << reason << std::endl;
    return false;
}

bool CStaticMemoryPoolManager::IsFileThisPoolSaved(std::span<const std::uint8_t> file) const
{
    return m_saved && m_saved->size == file.size() && m_saved->digest == m_digest.Of(file);
}

bool CStaticMemoryPoolManager::Restore()
{
    if (auto debug = Debug()) {
        debug << "CStaticMemoryPoolManager::Restore()" << std::endl;
    }
    std::vector<std::uint8_t> file;
    bool missing = false;
    std::string error;
    if (!pravik::platform::ReadOwnPrivateFile(m_fileName, kMaxSaveFileBytes, &file, &missing,
                                              &error)) {
        return missing ? false : Refuse(error);
    }
    return RestoreImage(file);
}

bool CStaticMemoryPoolManager::RestoreImage(std::span<const std::uint8_t> file)
{
    PoolSaveLayout layout;
    std::string refusal;
    if (!pravik::powerstate::ReadPoolSaveLayout(file, kBufferSize, &layout, &refusal)) {
        return Refuse(refusal);
    }
    m_checksum = 0;
    AddToChecksum(layout.pieces[0].data(), static_cast<std::int32_t>(layout.pieces[0].size()));
    if (layout.bufferAddress != BufferAddress()) {
        auto error = Error();
        error << "CStaticMemoryPoolManager::Restore() - base pointer stored inconsistent  = 0x"
              << std::hex << layout.bufferAddress << ", current base pointer = ";
        Address(error, BufferAddress()) << std::endl;
        return false;
    }
    for (std::size_t i = 1; i < layout.pieces.size(); ++i) {
        AddToChecksum(layout.pieces[i].data(), static_cast<std::int32_t>(layout.pieces[i].size()));
    }
    if (layout.storedChecksum != m_checksum) {
        Error() << "CStaticMemoryPoolManager::Restore() - checksum failure, expected = 0x"
                << std::hex << layout.storedChecksum << ", got = 0x" << m_checksum << std::dec
                << std::endl;
        return false;
    }
    if (!pravik::powerstate::RecordsAreBlocksOf(layout.records, BufferAddress(), layout.bufferSize,
                                                &refusal)) {
        return Refuse(refusal);
    }
    if (!IsFileThisPoolSaved(file)) {
        return Refuse("not the file this process saved");
    }
    std::copy(layout.buffer.begin(), layout.buffer.end(), m_buffer);
    m_bufferSize = layout.bufferSize;
    m_records = std::move(layout.records);
    DumpState();
    m_inUse = true;
    return true;
}

bool CStaticMemoryPoolManager::DeleteSaveFile()
{
    std::string error;
    if (!pravik::platform::RemoveFile(m_fileName, &error)) {
        Error() << "CStaticMemoryPoolManager::DeleteSaveFile() - " << error << std::endl;
    }
    m_saved.reset();
    return true;
}

void CStaticMemoryPoolManager::DumpState()
{
    auto debug = Debug();
    debug << std::dec << "CStaticMemoryPoolManager - current state" << std::endl;
    debug << "CStaticMemoryPoolManager - static buffer size = " << m_bufferSize << std::endl;
    debug << "CStaticMemoryPoolManager - static buffer addr = ";
    Address(debug, BufferAddress()) << std::endl;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        debug << "CStaticMemoryPoolManager - entry = " << i << std::endl;
        debug << "CStaticMemoryPoolManager - addr = 0x" << std::hex << m_records[i].start
              << std::dec << std::endl;
        debug << "CStaticMemoryPoolManager - size = " << m_records[i].size << std::endl;
    }
    debug << "CStaticMemoryPoolManager - total new allocs  = " << m_allocationCount << std::endl;
    debug << "CStaticMemoryPoolManager - total frees  = " << m_releaseCount << std::endl;
    debug << "CStaticMemoryPoolManager - total new allocs in bytes  = " << m_allocatedBytes
          << std::endl;
}
