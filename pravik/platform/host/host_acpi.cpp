#include "pravik/platform/host/host_acpi.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/problems.h"

namespace pravik::platform::host {

namespace {

// A table file whose header fits it and whose length field matches its size.
bool WholeTable(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= kAcpiHeaderLength && Get32(bytes, 4) == bytes.size();
}

}  // namespace

HostAcpi::HostAcpi(std::string tablesDirectory) : m_tablesDirectory(std::move(tablesDirectory)) {}

std::vector<AcpiTable> HostAcpi::Tables()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_tablesDirectory, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<AcpiTable> tables;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            ReportProblem("HostAcpi - cannot open " + file.string() + " : " + std::strerror(errno));
            continue;
        }
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        std::vector<std::uint8_t> bytes(error || size > kMaxAcpiTableLength ? 0 : size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!in || !WholeTable(bytes)) {
            ReportProblem("HostAcpi - " + file.string() + " holds no whole ACPI table");
            continue;
        }
        tables.push_back(AcpiTable{std::string(bytes.begin(), bytes.begin() + 4), std::move(bytes)});
    }
    return tables;
}

}  // namespace pravik::platform::host
