#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "pravik/regdb/tovrel/pool_text.h"

// The memory of one chip's model: its names and texts, value tables and pooled objects, and
// the paths of the files that defined them. It is taken from the heap in large blocks and
// given back all at once with the pool, so the many small pieces of a register specification
// cost no allocation each. Nothing made in the pool is ever destroyed one by one.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // A zero-terminated copy of the text; an empty text gives an empty PoolText.
    PoolText store(std::string_view text);
    // The same, but equal texts share one copy: for the names that recur from register to
    // register (field names, value names, space names).
    PoolText intern(std::string_view text);

    // Room for count objects, not constructed.
    template <typename T>
    T* allocate(std::size_t count)
    {
        static_assert(std::is_trivially_destructible_v<T>, "the pool never runs destructors");
        return static_cast<T*>(allocateBytes(sizeof(T) * count, alignof(T)));
    }
    template <typename T, typename... Arguments>
    T& make(Arguments&&... arguments)
    {
        return *::new (allocate<T>(1)) T(std::forward<Arguments>(arguments)...);
    }

    // Keeps the path for the life of the pool; the objects of the model point at it.
    const std::string* keepPath(const std::shared_ptr<const std::string>& path)
    {
        // The objects of one file come together, so the last path is nearly always the one.
        if (paths.empty() || paths.back() != path) {
            addPath(path);
        }
        return path.get();
    }

private:
    // A kept text with its hash in the low half of the key and its length in the high half.
    struct Interned {
        PoolText text;
        std::uint64_t key = 0;
    };
    static std::uint64_t internedKey(std::uint32_t hash, std::size_t length)
    {
        return std::uint64_t{hash} | static_cast<std::uint64_t>(length) << 32;
    }

    // Alignments are powers of two.
    void* allocateBytes(std::size_t bytes, std::size_t alignment)
    {
        std::size_t padding = paddingFor(alignment);
        if (next == nullptr || padding + bytes > room) {
            makeRoom(bytes + alignment);
            padding = paddingFor(alignment);
        }
        std::byte* start = next + padding;
        next = start + bytes;
        room -= padding + bytes;
        return start;
    }
    std::size_t paddingFor(std::size_t alignment) const
    {
        return (0 - reinterpret_cast<std::uintptr_t>(next)) & (alignment - 1);
    }
    // Room for at least minimum bytes: more of the block populated, or a new block.
    void makeRoom(std::size_t minimum);
    void addBlock(std::size_t minimum);
    // Populates the block from the end of the room for at least minimum bytes more, and adds
    // that to the room.
    void populate(std::size_t minimum);
    void growInterned();
    // The first free slot from the home of the key.
    std::size_t freeSlotFor(std::uint64_t key) const;
    // Keeps a text not met before in the free slot its search ended at (another one when the
    // table grows first); apart from the search, so that the search of a text met before stays
    // lean.
    [[gnu::noinline]] PoolText addInterned(std::string_view text, std::uint64_t key,
                                           std::size_t slot);
    void addPath(const std::shared_ptr<const std::string>& path);

    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::byte* next = nullptr;
    std::size_t room = 0;
    // Bytes of a large block past the room, not populated yet.
    std::size_t unpopulated = 0;
    std::size_t nextBlockSize = 0;
    std::vector<std::shared_ptr<const std::string>> paths;
    // One free slot before the first text is kept, so that a search needs no test for a table.
    std::vector<Interned> interned = std::vector<Interned>(1);
    std::size_t internedMask = 0;
    std::size_t internedCount = 0;
};
