#include "pravik/device/device_id_predicates.h"

#include <cstdint>

#include "pravik/device/device.h"

namespace pravik {

namespace {

bool IdIn(CDevice* device, std::uint16_t first, std::uint16_t last)
{
    const std::uint16_t id = device->GetDeviceID();
    return id >= first && id <= last;
}

bool IdIs(CDevice* device, std::uint16_t id)
{
    return device->GetDeviceID() == id;
}

}  // namespace

bool IsHalvoDevice(CDevice* device) { return IdIn(device, 0x9400, 0x941F); }
bool IsFaskoDevice(CDevice* device) { return IdIn(device, 0x9500, 0x951F); }
bool IsBriskoDevice(CDevice* device) { return IdIn(device, 0x94C0, 0x94DF); }

bool IsEmrikDevice(CDevice* device)
{
    return IdIs(device, 0x9591) || IdIs(device, 0x9593) || IdIn(device, 0x9596, 0x9599);
}

bool IsCendoDevice(CDevice* device) { return IdIn(device, 0x95C0, 0x95DF); }
bool IsLorvikDevice(CDevice* device) { return IdIn(device, 0x9610, 0x9617); }
bool IsLorvikAltDevice(CDevice* device) { return IdIn(device, 0x9710, 0x9717); }
bool IsFaskoAltDevice(CDevice* device) { return IdIs(device, 0x950F); }
bool IsJostraDevice(CDevice* device) { return IdIn(device, 0x9440, 0x947F); }
bool IsHemroDevice(CDevice* device) { return IdIn(device, 0x9480, 0x949F); }
bool IsGorloDevice(CDevice* device) { return IdIn(device, 0x9540, 0x955F); }
bool IsIlvarDevice(CDevice* device) { return IdIn(device, 0x94A0, 0x94BF); }
bool IsKelmoDevice(CDevice* device) { return IdIn(device, 0x9460, 0x947F); }
bool IsOrlinDevice(CDevice* device) { return IdIn(device, 0x6880, 0x689F); }
bool IsPashelDevice(CDevice* device) { return IdIn(device, 0x68A0, 0x68BF); }
bool IsVimbleDevice(CDevice* device) { return IdIn(device, 0x68E0, 0x68FF); }
bool IsKettarDevice(CDevice* device) { return IdIn(device, 0x68C0, 0x68DF); }
bool IsGlentDevice(CDevice* device) { return IdIn(device, 0x9640, 0x964F); }

bool IsHobrinDevice(CDevice* device)
{
    return IdIn(device, 0x9800, 0x982F) || IdIn(device, 0x1300, 0x1302);
}

bool IsSorlenFamilyDevice(CDevice* device)
{
    return IsJostraDevice(device) || IsHemroDevice(device) || IsGorloDevice(device) ||
           IsIlvarDevice(device) || IsKelmoDevice(device);
}

bool IsTamselFamilyDevice(CDevice* device)
{
    return IsOrlinDevice(device) || IsPashelDevice(device) || IsVimbleDevice(device) ||
           IsKettarDevice(device) || IsGlentDevice(device) || IsHobrinDevice(device);
}

bool IsMorvaneDevice(CDevice* device) { return IdIn(device, 0x6700, 0x671F); }
bool IsQuistDevice(CDevice* device) { return IdIn(device, 0x6720, 0x673F); }
bool IsFelvoDevice(CDevice* device) { return IdIn(device, 0x6740, 0x675F); }
bool IsNambreDevice(CDevice* device) { return IdIn(device, 0x6760, 0x677F); }

bool IsRuxonDevice(CDevice* device)
{
    return IdIn(device, 0x9900, 0x991F) && !IdIs(device, 0x9902);
}

bool IsRuxonAltDevice(CDevice* device) { return IdIn(device, 0x9990, 0x99AF); }

bool IsCalvikDevice(CDevice* device)
{
    return IsRuxonDevice(device) || IsRuxonAltDevice(device);
}

bool IsSaquelDevice(CDevice* device) { return IdIn(device, 0x6840, 0x685F); }
bool IsBorrakDevice(CDevice* device) { return IdIn(device, 0x6780, 0x679F); }
bool IsOstrelDevice(CDevice* device) { return IdIn(device, 0x6820, 0x683F); }
bool IsLumetDevice(CDevice* device) { return IdIn(device, 0x6800, 0x681F); }
bool IsQuarnDevice(CDevice* device) { return IdIn(device, 0x6600, 0x663F); }
bool IsZibenDevice(CDevice* device) { return IdIn(device, 0x6660, 0x667F); }

bool IsGorvaleFamilyDevice(CDevice* device)
{
    return IsBorrakDevice(device) || IsOstrelDevice(device) || IsLumetDevice(device) ||
           IsQuarnDevice(device) || IsZibenDevice(device);
}

bool IsMoxenDevice(CDevice* device) { return IdIn(device, 0x1304, 0x1313); }
bool IsTezlinDevice(CDevice* device) { return IdIn(device, 0x9830, 0x983F); }
bool IsYarrelDevice(CDevice* device) { return IdIs(device, 0x9920); }
bool IsVarrowDevice(CDevice* device) { return IdIn(device, 0x6640, 0x665F); }

bool IsVarrowTezlinMoxenYarrelDevice(CDevice* device)
{
    return IsTezlinDevice(device) || IsVarrowDevice(device) || IsMoxenDevice(device) ||
           IsYarrelDevice(device);
}

bool IsDulmoDevice(CDevice* device)
{
    return IdIn(device, 0x9580, 0x959F) && !IsEmrikDevice(device);
}

bool IsFarvaleFamilyDevice(CDevice* device)
{
    return IsMorvaneDevice(device) || IsQuistDevice(device) || IsFelvoDevice(device) ||
           IsNambreDevice(device) || IsSaquelDevice(device);
}

}  // namespace pravik
