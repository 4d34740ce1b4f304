#include "pravik/device/vbios_command_table.h"

#include "pravik/device/hwserv_diag.h"
#include "pravik/device/vbios_interpreter.h"

std::uint32_t RunCommandTable(CommandTableContext& context, std::uint8_t tableIndex,
                              CGraphicsDevice* device)
{
    CHwServDiag hardware(device);
    return RunCommandTable(context, tableIndex, hardware);
}

std::uint32_t RunCommandTable(CommandTableContext& context, std::uint8_t tableIndex,
                              CCommandTableHardware& hardware)
{
    return CCommandTableInterpreter(context, hardware).Run(tableIndex);
}
