#pragma once

class CDevice;

// Tests of a device's PCI device id against the id ranges of one chip, chip generation or
// family. Composite tests check their parts in the order listed and stop at the first match.
namespace pravik {

bool IsHalvoDevice(CDevice* device);
bool IsFaskoDevice(CDevice* device);
bool IsBriskoDevice(CDevice* device);
bool IsEmrikDevice(CDevice* device);
bool IsCendoDevice(CDevice* device);
bool IsLorvikDevice(CDevice* device);
bool IsLorvikAltDevice(CDevice* device);
bool IsFaskoAltDevice(CDevice* device);
bool IsJostraDevice(CDevice* device);
bool IsHemroDevice(CDevice* device);
bool IsGorloDevice(CDevice* device);
bool IsIlvarDevice(CDevice* device);
bool IsKelmoDevice(CDevice* device);
bool IsOrlinDevice(CDevice* device);
bool IsPashelDevice(CDevice* device);
bool IsVimbleDevice(CDevice* device);
bool IsKettarDevice(CDevice* device);
bool IsGlentDevice(CDevice* device);
bool IsHobrinDevice(CDevice* device);
bool IsSorlenFamilyDevice(CDevice* device);
bool IsTamselFamilyDevice(CDevice* device);
bool IsMorvaneDevice(CDevice* device);
bool IsQuistDevice(CDevice* device);
bool IsFelvoDevice(CDevice* device);
bool IsNambreDevice(CDevice* device);
bool IsRuxonDevice(CDevice* device);
bool IsRuxonAltDevice(CDevice* device);
bool IsCalvikDevice(CDevice* device);
bool IsSaquelDevice(CDevice* device);
bool IsBorrakDevice(CDevice* device);
bool IsOstrelDevice(CDevice* device);
bool IsLumetDevice(CDevice* device);
bool IsQuarnDevice(CDevice* device);
bool IsZibenDevice(CDevice* device);
bool IsGorvaleFamilyDevice(CDevice* device);
bool IsMoxenDevice(CDevice* device);
bool IsTezlinDevice(CDevice* device);
bool IsYarrelDevice(CDevice* device);
bool IsVarrowDevice(CDevice* device);
bool IsVarrowTezlinMoxenYarrelDevice(CDevice* device);
bool IsDulmoDevice(CDevice* device);
bool IsFarvaleFamilyDevice(CDevice* device);

}  // namespace pravik
