#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "pravik/families/shared/mc/mc_register_catalogue.h"

// The runs of register-table rows and GDDR5 init-list rows that the Farvale, Gorvale and Varrow
// memory controllers name alike, each named by its first register, and the join of a family's runs
// into its table.
namespace pravik::mc {

// The address spaces of the rows.
inline constexpr char kMmreg[] = "MMREG";
inline constexpr char kIoDebug[] = "MCIODEBUGIND";

// MC_SHARED_CHMAP and MC_SHARED_CHREMAP.
extern const std::span<const McRegisterEntry> kSharedChmapRows;
extern const std::span<const McRegisterEntry> kArbBankmapRows;
extern const std::span<const McRegisterEntry> kSeqDramRows;
extern const std::span<const McRegisterEntry> kIoDebugUp0Rows;
extern const std::span<const McRegisterEntry> kIoDebugUp2Rows;
extern const std::span<const McRegisterEntry> kSeqMisc0Rows;
extern const std::span<const McRegisterEntry> kSeqBitRemapB0D0Rows;
extern const std::span<const McInitListEntry> kSeqDramInitRows;
extern const std::span<const McInitListEntry> kIoDebugUp11InitRows;
extern const std::span<const McInitListEntry> kSeqMisc0InitRows;
extern const std::span<const McRegisterEntry> kPmgCfgRows;
extern const std::span<const McRegisterEntry> kSeqRasTimingGddr5Rows;
extern const std::span<const McRegisterEntry> kSeqRasTimingOtherRows;
extern const std::span<const McRegisterEntry> kIoPadCntlD0Rows;
extern const std::span<const McRegisterEntry> kIoDebugCkTxphaseD0Rows;
extern const std::span<const McRegisterEntry> kIoDebugDqb0lOfscalD0Gddr5Rows;
extern const std::span<const McRegisterEntry> kIoDebugDqb0lOfscalD0OtherRows;
extern const std::span<const McRegisterEntry> kIoDebugEdcTxphaseD0OtherRows;
extern const std::span<const McRegisterEntry> kArbMisc2Rows;
extern const std::span<const McRegisterEntry> kArbWcdrRows;
extern const std::span<const McRegisterEntry> kSeqPmdPgHwcntlRows;
extern const std::span<const McRegisterEntry> kIoDebugUp12Rows;
extern const std::span<const McRegisterEntry> kIoDebugDqb0lTxbstPdD0Rows;
extern const std::span<const McInitListEntry> kIoPadCntlD0InitRows;
extern const std::span<const McInitListEntry> kSeqBitRemapB0D0InitRows;

template <class Entry>
std::vector<Entry> JoinRows(std::initializer_list<std::span<const Entry>> runs)
{
    std::vector<Entry> rows;
    for (const std::span<const Entry> run : runs) {
        rows.insert(rows.end(), run.begin(), run.end());
    }
    return rows;
}

}  // namespace pravik::mc
