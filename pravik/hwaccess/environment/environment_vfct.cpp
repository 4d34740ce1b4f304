// The video BIOS image that the firmware publishes in its VFCT table.
#include <algorithm>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/acpi_tables.h"
#include "pravik/platform/acpi_vfct.h"

namespace {

constexpr const char* kPrefix = "CEnvironmentWin32::GetRomImagefromACPIVFCT() - ";

const pravik::platform::AcpiTable* FindTable(const std::vector<pravik::platform::AcpiTable>& tables,
                                             const char* signature)
{
    const auto found = std::find_if(tables.begin(), tables.end(), [signature](const auto& table) {
        return table.signature == signature;
    });
    return found == tables.end() ? nullptr : &*found;
}

}  // namespace

// The image of the record that names the function; a record or offset outside the table is
// refused, and the copy is bounded by the record's length and by the caller's buffer.
bool CEnvironmentWin32::GetRomImagefromACPIVFCT(std::uint8_t bus, std::uint8_t devfn,
                                                std::span<std::uint8_t> image)
{
    const std::vector<pravik::platform::AcpiTable> tables = pravik::platform::ReadAcpiTables();
    if (tables.empty()) {
        Error() << kPrefix << "Valid XSDT/RSDT Address Not Found." << std::endl;
        return false;
    }
    const pravik::platform::AcpiTable* vfct = FindTable(tables, "VFCT");
    if (vfct == nullptr) {
        return false;
    }
    const pravik::platform::VfctLocation location{bus, std::uint32_t{devfn} >> 3, devfn & 7u};
    std::string problem;
    const auto found = pravik::platform::FindVfctImage(vfct->bytes, location, &problem);
    if (!problem.empty()) {
        Error() << kPrefix << problem << std::endl;
        return false;
    }
    if (!found) {
        Debug() << kPrefix << "no image for bus 0x" << std::hex << location.bus << ", device 0x"
                << location.device << ", function 0x" << location.function << std::dec << std::endl;
        return false;
    }
    const std::size_t count = std::min(found->size(), image.size());
    std::copy_n(found->begin(), count, image.begin());
    Debug() << kPrefix << "image of " << std::dec << found->size() << " bytes" << std::endl;
    return true;
}
