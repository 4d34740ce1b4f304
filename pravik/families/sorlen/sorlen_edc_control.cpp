/*
 * Fits the shared tile counter control with this generation's layout and a tile count from the
 * caller, and decides by device family whether errors can be injected.
 */
#include "pravik/families/sorlen/sorlen_edc_control.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"

namespace {

// Four tiles are listed here; how many a device has is given by the constructor's count.
constexpr TileEDCLayout kLayout = {"CSorlenEDCControl",
                                   "CSorlenEDCControl",
                                   2048,
                                   {1, 18, 36, 56},
                                   {"MCDW", "MCDX", "MCDY", "MCDZ"},
                                   0,
                                   TileEDCLayout::RefusedEvent::kRestoresTile,
                                   kTileEDCEvents,
                                   {},
                                   {},
                                   nullptr,
                                   0,
                                   {}};

}  // namespace

CSorlenEDCControl::CSorlenEDCControl(CGraphicsDevice* device, std::uint32_t tiles)
    : CTileEDCControl(device, kLayout, tiles)
{
}

bool CSorlenEDCControl::HasErrorInjection()
{
    // Asked of the device on each call, not fixed in the layout.
    return pravik::IsTamselFamilyDevice(m_pDevice);
}
