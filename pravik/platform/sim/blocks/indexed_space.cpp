/*
 * Words live in pages made on the first write to them. Read and Write find a page through PageOf,
 * which remembers the last one found; scripted values are used up before the stored word is looked
 * at.
 */
#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

IndexedStore::Page* IndexedStore::PageOf(std::uint32_t address)
{
    const std::uint32_t number = address >> kPageShift;
    // The null test is needed because m_lastNumber starts at 0, the number of a real page.
    if (m_lastPage == nullptr || number != m_lastNumber) {
        const auto found = m_pages.find(number);
        if (found == m_pages.end()) {
            return nullptr;
        }
        m_lastNumber = number;
        m_lastPage = found->second.get();
    }
    return m_lastPage;
}

std::uint32_t IndexedStore::Read(std::uint32_t address)
{
    if (!m_scriptedReads.empty()) {
        const auto scripted = m_scriptedReads.find(address);
        if (scripted != m_scriptedReads.end() && !scripted->second.empty()) {
            const std::uint32_t value = scripted->second.front();
            scripted->second.pop_front();
            return value;
        }
    }
    const Page* page = PageOf(address);
    // Address 0x1403 is word 3 of page 5.
    return page == nullptr ? m_fill : (*page)[address & kOffsetBits];
}

void IndexedStore::Write(std::uint32_t address, std::uint32_t value)
{
    Page* page = PageOf(address);
    if (page == nullptr) {
        auto added = std::make_unique<Page>();
        // Filled first, so the page's other addresses still read as never written.
        added->fill(m_fill);
        page = added.get();
        m_pages.emplace(address >> kPageShift, std::move(added));
        m_lastNumber = address >> kPageShift;
        // Points at the page itself, which stays in place when the map rehashes.
        m_lastPage = page;
    }
    (*page)[address & kOffsetBits] = value;
}

void IndexedStore::ScriptReads(std::uint32_t address, std::vector<std::uint32_t> values)
{
    // Replaces what is left of an earlier script; an empty list ends it.
    m_scriptedReads[address] = std::deque<std::uint32_t>(values.begin(), values.end());
}

}  // namespace pravik::sim
