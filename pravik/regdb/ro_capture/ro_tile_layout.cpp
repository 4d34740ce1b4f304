/*
 * Holds the fixed table that gives meaning to the raw bit stream of a readout.
 * CROCaptureControl::MapBitsToTiles walks it from the front, moving 50 bits for a count and one
 * bit for a gap, and files each count under the entry's name. Positions are not stored but follow
 * from the order, so moving, adding or removing an entry shifts everything behind it. The entries
 * add up to 8812 bits, exactly what ReadROData collects, and the two must change together.
 */
#include "pravik/regdb/ro_capture/ro_tile_layout.h"

#include <array>

namespace {

// Gaps stand in parentheses in the chip's tile list.
constexpr std::array<RoTileEntry, 188> kTiles = {{
    {"ds_0", true},     {"cpt_t", false},   {"mcb_t", false},   {"sxm_1", false},
    {"vmc_t", false},   {"dci_t", false},   {"lds_1b", false},  {"dc3_t", false},
    {"dc2_t", false},   {"dc1_t", false},   {"dc0_t", false},   {"dftbr_t", false},
    {"cb_13", false},   {"db_13", false},   {"db_12", false},   {"lds_1a", false},
    {"lds_19", false},  {"sqa_12", false},  {"cb_12", false},   {"lds_18", false},
    {"lds_17", false},  {"mct_t3", true},   {"lds_16", false},  {"sqa_11", false},
    {"lds_15", false},  {"lds_14", false},  {"sqb_01", false},  {"lds_13", false},
    {"db_14", false},   {"lds_12", false},  {"sqa_10", false},  {"lds_11", false},
    {"cb_14", false},   {"lds_10", false},  {"spm_1", false},   {"vgt_1", false},
    {"dfttr_t", false}, {"mct_t2", true},   {"cb_10", false},   {"sps_11", false},
    {"sp_100", false},  {"sp_110", false},  {"sp_120", false},  {"sp_130", false},
    {"sp_140", false},  {"sp_150", false},  {"sp_160", false},  {"sp_170", false},
    {"sp_180", false},  {"sp_190", false},  {"sp_1a0", false},  {"sp_1b0", false},
    {"sp_1b2", false},  {"sp_1a2", false},  {"sp_192", false},  {"sp_182", false},
    {"sp_172", false},  {"sp_162", false},  {"sp_152", false},  {"sp_142", false},
    {"sp_132", false},  {"sp_122", false},  {"sp_112", false},  {"sp_102", false},
    {"sct1_t", false},  {"db_10", false},   {"cb_11", false},   {"tatd_10", false},
    {"tatd_11", false}, {"tatd_12", false}, {"tatd_13", false}, {"tatd_14", false},
    {"tatd_15", false}, {"tatd_16", false}, {"tatd_17", false}, {"tatd_18", false},
    {"tatd_19", false}, {"tatd_1a", false}, {"tatd_1b", false}, {"tcc_0", false},
    {"sxs2_5", false},  {"sxs_9", false},   {"sxs2_4", false},  {"tcpt_b", false},
    {"tcpt_a", false},  {"tcpt_9", false},  {"tcpt_8", false},  {"tcpt_7", false},
    {"tcpt_6", false},  {"tcpt_5", false},  {"tcpt_4", false},  {"tcpt_3", false},
    {"tcpt_2", false},  {"tcpt_1", false},  {"tcpt_0", false},  {"tcc_1", false},
    {"db_11", false},   {"pa_1", false},    {"ia_0", false},    {"pa_0", false},
    {"db_01", false},   {"cb_01", false},   {"tatd_00", false}, {"tatd_01", false},
    {"tatd_02", false}, {"tatd_03", false}, {"tatd_04", false}, {"tatd_05", false},
    {"tatd_06", false}, {"tatd_07", false}, {"tatd_08", false}, {"tatd_09", false},
    {"tatd_0a", false}, {"tatd_0b", false}, {"xbrs_0", false},  {"xbrm_t", false},
    {"sp_0b2", false},  {"sp_0a2", false},  {"sp_092", false},  {"sp_082", false},
    {"sp_072", false},  {"sp_062", false},  {"sp_052", false},  {"sp_042", false},
    {"sp_032", false},  {"sp_022", false},  {"sp_012", false},  {"sp_002", false},
    {"sct0_t", false},  {"db_00", false},   {"cb_00", false},   {"sps_01", false},
    {"sp_000", false},  {"sp_010", false},  {"sp_020", false},  {"sp_030", false},
    {"sp_040", false},  {"sp_050", false},  {"sp_060", false},  {"sp_070", false},
    {"sp_080", false},  {"sp_090", false},  {"sp_0a0", false},  {"sp_0b0", false},
    {"sxs_8", false},   {"sxm_0", false},   {"sxs2_1", false},  {"sxs2_0", false},
    {"lds_0b", false},  {"lds_0a", false},  {"rep_t5", true},   {"lds_09", false},
    {"lds_08", false},  {"rep_t4", true},   {"lds_07", false},  {"lds_06", false},
    {"rep_t3", true},   {"lds_05", false},  {"lds_04", false},  {"rep_t2", true},
    {"lds_03", false},  {"lds_02", false},  {"rep_t1", true},   {"lds_01", false},
    {"lds_00", false},  {"spm_0", false},   {"mct_t1", true},   {"dfttl_t", false},
    {"vgt_0", false},   {"cb_04", false},   {"sqa_00", false},  {"db_04", false},
    {"sqb_00", false},  {"sqa_01", false},  {"mct_t0", true},   {"cb_02", false},
    {"sqa_02", false},  {"db_03", false},   {"db_02", false},   {"sys_t", false},
    {"cb_03", false},   {"dftbl_t", false}, {"qvxm_t", true},   {"qvxu_t", false},
    {"xbrs_1", false},  {"bf_t", true},     {"ct_t", false},    {"dft_t", false},
}};

}  // namespace

// For example, the gap ds_0 is bit 0, cpt_t has bits 1 to 50 and mcb_t bits 51 to 100. The next
// gap, mct_t3, comes after 20 counts at bit 1001, so lds_16 starts at 1002; the last tile, dft_t,
// ends at bit 8811. Gap names never become keys of the tile map, and a count name used twice would
// keep only the later count.
std::span<const RoTileEntry> RoTileLayout()
{
    // The span refers to the constant table without copying it, and it stays valid as long as the
    // program runs. The array's size is written out, so it has to follow the rows: a size larger
    // than the list would leave entries at the end with a null name and gap false, which the walk
    // would take for counts.
    return kTiles;
}
