#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pravik/powerstate/host/pool_save_file.h"

// The static memory pool of one PCI graphics device: every allocation of the power-state
// library comes from one of four fixed 128 KB buffers, one per device in the order the devices
// ask, first fit, without alignment or clearing. The pool writes its buffer and its records to
// a save file ("PERS" + bus << 8 | devfn as four hex digits + ".MEM") and reads it back, so the
// library carries on where it was.
//
// The buffer holds the library's pointers, code pointers included, so a restore takes only a
// file that this pool wrote in this process: one whose keyed digest it kept when saving, the
// user's own and writable by nobody else, not a link. Anything else is refused with an Error
// line and leaves the pool as it was.
class CStaticMemoryPoolManager {
public:
    static constexpr std::uint32_t kBufferSize = 131072;
    static constexpr std::size_t kPoolCount = 4;

    // The device's pool, made on its first request; null for a fifth device.
    static CStaticMemoryPoolManager* Instance(std::uint8_t bus, std::uint8_t devfn);
    // Deletes every pool; nothing uses a pool afterwards.
    static void DestroyAll();

    // Throws std::runtime_error for a null buffer or a zero size.
    CStaticMemoryPoolManager(std::uint8_t* buffer, std::uint32_t size, std::string fileName);
    virtual ~CStaticMemoryPoolManager() = default;

    CStaticMemoryPoolManager(const CStaticMemoryPoolManager&) = delete;
    CStaticMemoryPoolManager& operator=(const CStaticMemoryPoolManager&) = delete;

    // True with *block set; false with it untouched when no gap is large enough.
    bool Allocate(std::uint32_t size, void** block);
    // False when no block starts at the address (nothing changes).
    bool Release(const void* block);
    // Forgets every block (the buffer keeps its bytes) and allocates size at the buffer's start.
    bool ResetAndAllocate(std::uint32_t size, void** block);
    void* GetBufferAddress() { return m_buffer; }

    // Writes the save file whole or not at all; false when blocked, not in use or not written.
    bool Save();
    void BlockSave() { m_saveBlocked = true; }
    bool Restore();
    // Restore's checks and commit over the bytes of a save file already read.
    bool RestoreImage(std::span<const std::uint8_t> file);
    bool DeleteSaveFile();
    void DumpState();
    void AddToChecksum(const void* data, std::int32_t length);

    const std::string& FileName() const { return m_fileName; }

private:
    struct SavedFile {
        std::uint64_t digest = 0;
        std::size_t size = 0;
    };

    std::uint64_t BufferAddress() const;
    std::vector<std::uint8_t> SaveFileBytes();
    bool Refuse(const std::string& reason);
    bool IsFileThisPoolSaved(std::span<const std::uint8_t> file) const;

    std::vector<pravik::powerstate::PoolRecord> m_records;
    std::uint8_t* m_buffer;
    std::uint32_t m_bufferSize;
    std::string m_fileName;
    bool m_saveBlocked = false;
    bool m_inUse = false;
    std::uint32_t m_checksum = 0;
    std::uint32_t m_allocationCount = 0;
    std::uint32_t m_releaseCount = 0;
    std::uint32_t m_allocatedBytes = 0;
    // What this pool wrote last, and the key of its digests.
    std::optional<SavedFile> m_saved;
    pravik::powerstate::SaveFileDigest m_digest;
};
