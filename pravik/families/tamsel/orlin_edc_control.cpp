#include "pravik/families/tamsel/orlin_edc_control.h"

#include <stdexcept>

#include "pravik/families/tamsel/orlin_mc_outlier.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

namespace {

constexpr TileEDCLayout kLayout = {"COrlinEDCControl",
                                   "OrlinEDCControl",
                                   orlin_mc::kMcTileSelect,
                                   {orlin_mc::TileSelectOf(0), orlin_mc::TileSelectOf(1),
                                    orlin_mc::TileSelectOf(2), orlin_mc::TileSelectOf(3)},
                                   {"MCD0", "MCD1", "MCD2", "MCD3"},
                                   CTileEDCControl::kUnknownCounterId,
                                   TileEDCLayout::RefusedEvent::kKeepsTile,
                                   kTileEDCEvents,
                                   {},
                                   {},
                                   nullptr,
                                   0,
                                   {}};

std::uint32_t CheckedTileCount(std::uint32_t tileCount)
{
    if (tileCount == 0 || tileCount > TileEDCLayout::kMaxTiles) {
        throw std::invalid_argument("COrlinEDCControl - an Orlin device has 1 to 4 MC tiles");
    }
    return tileCount;
}

}  // namespace

COrlinEDCControl::COrlinEDCControl(CGraphicsDevice* device, std::uint32_t tileCount)
    : CTileTrainingEDCControl(device, kLayout, CheckedTileCount(tileCount), false)
{
}

// The tile is checked before any count is dropped.
bool COrlinEDCControl::ResetCounters(std::uint32_t tile)
{
    CheckTile(tile, TileSelectWhere("SelectMCTile"));
    return CTileEDCControl::ResetCounters(tile);
}

std::unique_ptr<CMcOutlier> COrlinEDCControl::MakeOutlier(const char* fileName, bool dumpPerBatch)
{
    return std::make_unique<COrlinMcOutlier>(m_pDevice, fileName, dumpPerBatch);
}
