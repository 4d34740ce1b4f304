#include "pravik/platform/sim/register_file_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<RegisterFileModel> kRegistration("register_file");

// A register's bytes between a page and a value: a dword, the common width, without a call.
void CopyLowBytes(void* to, const void* from, unsigned width)
{
    if (width == 4) {
        std::memcpy(to, from, 4);
    } else {
        std::memcpy(to, from, width);
    }
}

}  // namespace

RegisterFileModel::RegisterFileModel(const ModelSetup& setup)
    : m_fill(static_cast<std::uint8_t>(
          NumberOr(setup.params, "fill", setup.where + ".params", 0xFF, 0)))
{
    const std::string where = setup.where + ".params";
    CheckObject(setup.params, where, {"fill", "bytes", "dwords"});
    for (const auto& [key, value] : ObjectOr(setup.params, "bytes", where).items()) {
        const std::string field = where + ".bytes." + key;
        const std::uint64_t offset = NumberAt(key, field, setup.size);
        const std::vector<std::uint8_t> bytes = BytesAt(value, field);
        if (bytes.size() > setup.size - offset) {
            throw MachineError(field + ": bytes run past the end of the range");
        }
        WriteBytes(offset, bytes);
    }
    for (const auto& [key, value] : ObjectOr(setup.params, "dwords", where).items()) {
        const std::string field = where + ".dwords." + key;
        const std::uint64_t offset = NumberAt(key, field, setup.size);
        if (setup.size - offset < 4) {
            throw MachineError(field + ": dword runs past the end of the range");
        }
        Write(offset, 4, NumberAt(value, field, 0xFFFFFFFF));
    }
}

RegisterFileModel::Page* RegisterFileModel::PageAt(std::uint64_t number) const
{
    if (!m_lastKnown || m_lastNumber != number) {
        const auto page = m_pages.find(number);
        m_lastNumber = number;
        m_lastPage = page == m_pages.end() ? nullptr : page->second.get();
        m_lastKnown = true;
    }
    return m_lastPage;
}

RegisterFileModel::Page& RegisterFileModel::WritablePage(std::uint64_t offset)
{
    if (Page* page = PageAt(offset / kPageSize)) {
        return *page;
    }
    std::unique_ptr<Page>& page = m_pages[offset / kPageSize];
    page = std::make_unique<Page>();
    page->fill(m_fill);
    m_lastNumber = offset / kPageSize;
    m_lastPage = page.get();
    m_lastKnown = true;
    return *page;
}

// Registers are little-endian, as the host is.
std::uint64_t RegisterFileModel::Read(std::uint64_t offset, unsigned width)
{
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t value = 0;
    const std::uint64_t start = offset % kPageSize;
    if (start + width > kPageSize) {
        ReadBytes(offset, std::span(reinterpret_cast<std::uint8_t*>(&value), width));
    } else if (const Page* page = PageAt(offset / kPageSize)) {
        CopyLowBytes(&value, page->data() + start, width);
    } else {
        std::memset(&value, m_fill, width);
    }
    return value;
}

void RegisterFileModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    static_assert(std::endian::native == std::endian::little);
    // Inside one page (every aligned access): the value's low bytes in place.
    if (offset % kPageSize + width <= kPageSize && width <= sizeof value) {
        CopyLowBytes(WritablePage(offset).data() + offset % kPageSize, &value, width);
        return;
    }
    std::array<std::uint8_t, 8> bytes{};
    for (unsigned i = 0; i < width; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    WriteBytes(offset, std::span<const std::uint8_t>(bytes.data(), width));
}

// A page at a time: bulk reads (tables, the BIOS area) cost one lookup per page.
void RegisterFileModel::ReadBytes(std::uint64_t offset, std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t count =
            std::min<std::size_t>(out.size() - done, kPageSize - at % kPageSize);
        const Page* page = PageAt(at / kPageSize);
        if (page == nullptr) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), count, m_fill);
        } else {
            std::copy_n(page->begin() + at % kPageSize, count,
                        out.begin() + static_cast<std::ptrdiff_t>(done));
        }
        done += count;
    }
}

void RegisterFileModel::WriteBytes(std::uint64_t offset, std::span<const std::uint8_t> in)
{
    std::size_t done = 0;
    while (done < in.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t count =
            std::min<std::size_t>(in.size() - done, kPageSize - at % kPageSize);
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(done), count,
                    WritablePage(at).begin() + at % kPageSize);
        done += count;
    }
}

}  // namespace pravik::sim
