#include "pravik/platform/sim/register_file_model.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<RegisterFileModel> kRegistration("register_file");

}  // namespace

RegisterFileModel::RegisterFileModel(const ModelSetup& setup)
    : m_fill(static_cast<std::uint8_t>(NumberOr(setup.params, "fill", setup.where + ".params", 0xFF, 0)))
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

std::uint8_t RegisterFileModel::ByteAt(std::uint64_t offset) const
{
    const auto page = m_pages.find(offset / kPageSize);
    return page == m_pages.end() ? m_fill : (*page->second)[offset % kPageSize];
}

RegisterFileModel::Page& RegisterFileModel::WritablePage(std::uint64_t offset)
{
    std::unique_ptr<Page>& page = m_pages[offset / kPageSize];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(m_fill);
    }
    return *page;
}

std::uint64_t RegisterFileModel::Read(std::uint64_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint64_t{ByteAt(offset + i)} << (8 * i);
    }
    return value;
}

void RegisterFileModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    for (unsigned i = 0; i < width; ++i) {
        WritablePage(offset + i)[(offset + i) % kPageSize] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A page at a time: bulk reads (tables, the BIOS area) cost one lookup per page.
void RegisterFileModel::ReadBytes(std::uint64_t offset, std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = offset + done;
        const std::size_t count = std::min<std::size_t>(out.size() - done, kPageSize - at % kPageSize);
        const auto page = m_pages.find(at / kPageSize);
        if (page == m_pages.end()) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), count, m_fill);
        } else {
            std::copy_n(page->second->begin() + at % kPageSize, count, out.begin() + static_cast<std::ptrdiff_t>(done));
        }
        done += count;
    }
}

void RegisterFileModel::WriteBytes(std::uint64_t offset, std::span<const std::uint8_t> in)
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        WritablePage(offset + i)[(offset + i) % kPageSize] = in[i];
    }
}

}  // namespace pravik::sim
