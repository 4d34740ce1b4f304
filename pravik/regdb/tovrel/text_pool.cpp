#include "pravik/regdb/tovrel/text_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pravik/platform/files.h"
#include "pravik/regdb/tovrel/name_hash.h"

namespace {

// Blocks start small for small files and double up to the largest size.
constexpr std::size_t kFirstBlockSize = 4096;
constexpr std::size_t kLargestBlockSize = 256 * 1024;
constexpr std::size_t kPopulateStep = 64 * 1024;
constexpr std::size_t kFirstInternedSlots = 256;

}  // namespace

PoolText TextPool::store(std::string_view text)
{
    if (text.empty()) {
        return PoolText();
    }
    char* copy = static_cast<char*>(allocateBytes(text.size() + 1, 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return PoolText(copy);
}

PoolText TextPool::intern(std::string_view text)
{
    if (text.empty()) {
        return PoolText();
    }
    const std::uint32_t hash = hashName(text);
    const std::uint64_t key = internedKey(hash, text.size());
    const std::size_t mask = internedMask;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Interned& slot = interned[index];
        if (!slot.text.isSet()) {
            return addInterned(text, key, index);
        }
        if (slot.key == key && sameBytes(slot.text.text(), text.data(), text.size())) {
            return slot.text;
        }
    }
}

PoolText TextPool::addInterned(std::string_view text, std::uint64_t key, std::size_t slot)
{
    // At most half the slots are taken, so that a search soon meets an empty one.
    if ((internedCount + 1) * 2 > interned.size()) {
        growInterned();
        slot = freeSlotFor(key);
    }
    interned[slot] = {store(text), key};
    ++internedCount;
    return interned[slot].text;
}

void TextPool::growInterned()
{
    std::vector<Interned> old(std::max(kFirstInternedSlots, interned.size() * 2));
    old.swap(interned);
    internedMask = interned.size() - 1;
    for (const Interned& entry : old) {
        // The kept texts differ from each other: each goes to the first free slot from its home.
        if (entry.text.isSet()) {
            interned[freeSlotFor(entry.key)] = entry;
        }
    }
}

std::size_t TextPool::freeSlotFor(std::uint64_t key) const
{
    std::size_t index = key & internedMask;
    while (interned[index].text.isSet()) {
        index = (index + 1) & internedMask;
    }
    return index;
}

void TextPool::addPath(const std::shared_ptr<const std::string>& path)
{
    if (std::find(paths.rbegin(), paths.rend(), path) == paths.rend()) {
        paths.push_back(path);
    }
}

void TextPool::makeRoom(std::size_t minimum)
{
    if (next != nullptr && room + unpopulated >= minimum) {
        populate(minimum);
        return;
    }
    addBlock(minimum);
}

void TextPool::addBlock(std::size_t minimum)
{
    nextBlockSize = std::clamp(nextBlockSize * 2, kFirstBlockSize, kLargestBlockSize);
    const std::size_t size = std::max(nextBlockSize, minimum);
    blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next = blocks.back().get();
    room = size;
    unpopulated = 0;
    // Large blocks are populated a step at a time, as the pool reaches each: that costs far less
    // than a fault on each first touch, and the part of the last block left unused costs nothing.
    if (size >= kLargestBlockSize) {
        room = 0;
        unpopulated = size;
        populate(minimum);
    }
}

void TextPool::populate(std::size_t minimum)
{
    // Steps end on a page boundary, so that the next one starts on one.
    std::byte* const from = next + room;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t page = pravik::platform::PageSize();
    const std::uintptr_t end =
        (start + std::max(kPopulateStep, minimum - room) + page - 1) / page * page;
    const std::size_t step = std::min<std::size_t>(end - start, unpopulated);
    pravik::platform::PrefaultPages(from, step);
    room += step;
    unpopulated -= step;
}
