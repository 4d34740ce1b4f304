#include "pravik/platform/acpi_tables.h"

#include "pravik/platform/backend.h"

namespace pravik::platform {

std::vector<AcpiTable> ReadAcpiTables()
{
    return ActiveBackend().Acpi().Tables();
}

}  // namespace pravik::platform
