#include "flashapp/app/pravik_exports.h"

const PravikImports& PravikExports()
{
    static const PravikImports exports{
        InitializePravik, EnumerateDevices, DCI2C_SetLine, DCI2C_SetData,
        DCI2C_GetData,    GetI2CClock,      SetI2CClock,
    };
    return exports;
}
