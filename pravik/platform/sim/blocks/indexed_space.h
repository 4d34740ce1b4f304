#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pravik::sim {

// Dword registers or memory by address that a block reaches through its own registers: the
// space behind an index/data pair, a mailbox's message memory.
class IndexedSpace {
public:
    virtual ~IndexedSpace() = default;
    virtual std::uint32_t Read(std::uint32_t address) = 0;
    virtual void Write(std::uint32_t address, std::uint32_t value) = 0;
    // The bits of an address the space shows in place of what a plain store under it holds: all
    // of them unless the space keeps its words in that store.
    virtual std::uint32_t HiddenBits(std::uint32_t /*address*/) const { return kAllBits; }

    static constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
};

// A space that reads back what was written; addresses never written read the fill value. The
// values are kept in pages of consecutive addresses, the last page used at hand (an SMC's RAM is
// written a dword after the other).
class IndexedStore : public IndexedSpace {
public:
    explicit IndexedStore(std::uint32_t fill = 0) : m_fill(fill) {}

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override;
    std::uint32_t HiddenBits(std::uint32_t /*address*/) const override { return 0; }
    // The next reads of the address return these values in turn, then what it holds again (a
    // word the firmware changes while it is read).
    void ScriptReads(std::uint32_t address, std::vector<std::uint32_t> values);

private:
    static constexpr unsigned kPageShift = 10;
    static constexpr std::uint32_t kOffsetBits = (1u << kPageShift) - 1;
    using Page = std::array<std::uint32_t, std::size_t{1} << kPageShift>;

    // The page that holds the address, or null when none was written there.
    Page* PageOf(std::uint32_t address);

    std::uint32_t m_fill;
    std::unordered_map<std::uint32_t, std::unique_ptr<Page>> m_pages;
    std::uint32_t m_lastNumber = 0;
    Page* m_lastPage = nullptr;
    std::unordered_map<std::uint32_t, std::deque<std::uint32_t>> m_scriptedReads;
};

// A store with faulty cells: an address of the map reads its value whatever was written (a
// RAM fault a read-back check must catch).
class MisreadingStore : public IndexedStore {
public:
    explicit MisreadingStore(std::map<std::uint32_t, std::uint32_t> misreads)
        : m_misreads(std::move(misreads))
    {
    }

    std::uint32_t Read(std::uint32_t address) override
    {
        const auto found = m_misreads.find(address);
        return found == m_misreads.end() ? IndexedStore::Read(address) : found->second;
    }

private:
    std::map<std::uint32_t, std::uint32_t> m_misreads;
};

}  // namespace pravik::sim
