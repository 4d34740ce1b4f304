/* The ASIC table and the data behind it. The device ids and families are the library's; the
 * capability blocks, the per-ASIC information records, the revision classes and external
 * revisions, and the override rows are placeholders of this project with the tables' shapes:
 * each block carries its generation bit (and the integrated bit for the integrated parts),
 * the first id of each family is listed for revision classes 0 and 1, the others for 0. */
#include "pravik/asicinit/nexil_asic_table.h"

#include <stddef.h>

#include "pravik/asicinit/nexil.h"
#include "pravik/asicinit/nexil_asic_data.h"

/* The ASIC data of each family is in nexil_asic_data.c. */

/* families 90, 91 and 95: set B: bits 71, 194. */
static const uint32_t kSetB[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80, [6] = 0x4};
/* family 100 of set B: bits 71, 194. */
static const uint32_t kSetB100[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80, [6] = 0x4};
/* family 100 of set C: bits 71, 271, 273, 275. */
static const uint32_t kSetC[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80, [8] = 0xA8000};
/* family 105: set C, integrated: bits 83, 271, 273, 275. */
static const uint32_t kSetCIntegrated[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80000, [8] = 0xA8000};
/* family 110: set A: bits 71, 229 (the override table lists the family), 274. */
static const uint32_t kSetA[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80, [7] = 0x20, [8] = 0x40000};
/* family 120: set D: bits 71, 293, 302. */
static const uint32_t kSetD[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80, [9] = 0x4020};
/* family 125: set D, integrated: bits 83, 293, 302. */
static const uint32_t kSetDIntegrated[NEXIL_CAPABILITY_WORDS] = {[2] = 0x80000, [9] = 0x4020};
/* family 130: set D with the video decoder and encoder, SAMU and ACP: bits 71, 214, 279, 286,
 * 293, 299. */
static const uint32_t kSetD130[NEXIL_CAPABILITY_WORDS] = {
    [2] = 0x80, [6] = 0x400000, [8] = 0x40800000, [9] = 0x820};

static const NexilAsicInfo kInfo90 = {.version = 2,
                                      .overFetchSize = 0x8000,
                                      .unitCount = 4,
                                      .clockGatingFlags = 0x8000,
                                      .powerGatingFlags = 0x0,
                                      .name = "NXG-B-90",
                                      .linkSpeeds = 0x3,
                                      .powerGatingDefaults = 0x0,
                                      .clockGatingDefaults = 0x0,
                                      .clockGatingFeatures = 0x0,
                                      .initCount = 0};
static const NexilAsicInfo* const kInfo90Pointer = &kInfo90;
static const NexilAsicInfo kInfo91 = {.version = 2,
                                      .overFetchSize = 0x8000,
                                      .unitCount = 4,
                                      .clockGatingFlags = 0x8000,
                                      .powerGatingFlags = 0x0,
                                      .name = "NXG-B-91",
                                      .linkSpeeds = 0x3,
                                      .powerGatingDefaults = 0x0,
                                      .clockGatingDefaults = 0x0,
                                      .clockGatingFeatures = 0x0,
                                      .initCount = 0};
static const NexilAsicInfo* const kInfo91Pointer = &kInfo91;
static const NexilAsicInfo kInfo95 = {.version = 2,
                                      .overFetchSize = 0x8000,
                                      .unitCount = 4,
                                      .clockGatingFlags = 0x8000,
                                      .powerGatingFlags = 0x0,
                                      .name = "NXG-B-95",
                                      .linkSpeeds = 0x3,
                                      .powerGatingDefaults = 0x0,
                                      .clockGatingDefaults = 0x0,
                                      .clockGatingFeatures = 0x0,
                                      .initCount = 0};
static const NexilAsicInfo* const kInfo95Pointer = &kInfo95;
static const NexilAsicInfo kInfo100 = {.version = 3,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0x8C00,
                                       .powerGatingFlags = 0x1C,
                                       .name = "NXG-C-100",
                                       .linkSpeeds = 0x3,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x0,
                                       .clockGatingFeatures = 0x0,
                                       .initCount = 0};
static const NexilAsicInfo* const kInfo100Pointer = &kInfo100;
static const NexilAsicInfo kInfo105 = {.version = 4,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0x8C00,
                                       .powerGatingFlags = 0x1C,
                                       .name = "NXG-C-105",
                                       .linkSpeeds = 0x1,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x10,
                                       .clockGatingFeatures = 0x1814,
                                       .initCount = 0};
static const NexilAsicInfo* const kInfo105Pointer = &kInfo105;
static const NexilAsicInfo kInfo110 = {.version = 5,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0xC00,
                                       .powerGatingFlags = 0x4,
                                       .nameFromV5 = "NXG-A-110",
                                       .linkSpeeds = 0x7,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x10,
                                       .clockGatingFeatures = 0x1801,
                                       .initCount = 0};
static const NexilAsicInfo* const kInfo110Pointer = &kInfo110;
static const NexilAsicInfo kInfo120 = {.version = 5,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0xC00,
                                       .powerGatingFlags = 0x104,
                                       .nameFromV5 = "NXG-D-120",
                                       .linkSpeeds = 0x7,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x10,
                                       .clockGatingFeatures = 0x1805,
                                       .initCount = 1};
static const NexilAsicInfo* const kInfo120Pointer = &kInfo120;
static const NexilAsicInfo kInfo125 = {.version = 5,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0xC00,
                                       .powerGatingFlags = 0x104,
                                       .nameFromV5 = "NXG-D-125",
                                       .linkSpeeds = 0x3,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x10,
                                       .clockGatingFeatures = 0x1805,
                                       .initCount = 1};
static const NexilAsicInfo* const kInfo125Pointer = &kInfo125;
static const NexilAsicInfo kInfo130 = {.version = 5,
                                       .overFetchSize = 0x8000,
                                       .unitCount = 4,
                                       .clockGatingFlags = 0xC00,
                                       .powerGatingFlags = 0x104,
                                       .nameFromV5 = "NXG-D-130",
                                       .linkSpeeds = 0x7,
                                       .powerGatingDefaults = 0x0,
                                       .clockGatingDefaults = 0x10,
                                       .clockGatingFeatures = 0x1805,
                                       .initCount = 0};
static const NexilAsicInfo* const kInfo130Pointer = &kInfo130;

const NexilAsicRow NexilAsicTable[] = {
    {90, 0x6888, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x6888, 1, 0x11, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x6889, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x688A, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x688C, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x688D, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x6898, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x6899, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x689B, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x689C, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x689D, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x689E, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68A9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68B8, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68B9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68BA, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68BE, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68BF, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68C7, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68C8, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68C9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68D8, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68D9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68DA, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68DE, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68E8, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68E9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68F1, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68F2, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68F8, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68F9, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68FA, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {90, 0x68FE, 0, 0x01, kSetB, &kInfo90Pointer, &NexilAsicData90},
    {91, 0x6880, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x6880, 1, 0x11, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x6890, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68A0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68A1, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68A8, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68B0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68B1, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68C0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68C1, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68D0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68D1, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68E0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68E1, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68E4, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68E5, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {91, 0x68F0, 0, 0x01, kSetB, &kInfo91Pointer, &NexilAsicData91},
    {95, 0x1300, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x1300, 1, 0x11, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x1301, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x1302, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9640, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9641, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9642, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9643, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9644, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9645, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9647, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9648, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9649, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x964A, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x964E, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x964F, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9802, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9803, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9804, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9805, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9806, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9807, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9808, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x9809, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {95, 0x980A, 0, 0x01, kSetB, &kInfo95Pointer, &NexilAsicData95},
    {100, 0x6720, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6720, 1, 0x11, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6721, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6722, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6723, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6724, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6725, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6726, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6727, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6728, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6729, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6738, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6739, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x673E, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6740, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6741, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6742, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6743, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6744, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6745, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6746, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6747, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6748, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6749, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x674A, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6750, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6751, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6758, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6759, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x675B, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x675D, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x675F, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6760, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6761, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6762, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6763, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6764, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6765, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6766, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6767, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6768, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6770, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6771, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6772, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6778, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6779, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x677B, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6840, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6841, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6842, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6843, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6849, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6850, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6858, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6859, 0, 0x01, kSetB100, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6700, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6700, 1, 0x11, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6701, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6702, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6703, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6704, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6705, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6706, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6707, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6708, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6709, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6718, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x6719, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x671C, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x671D, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {100, 0x671F, 0, 0x01, kSetC, &kInfo100Pointer, &NexilAsicData100},
    {105, 0x9900, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9900, 1, 0x11, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9901, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9903, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9904, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9905, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9906, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9907, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9908, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9909, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990A, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990B, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990C, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990D, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990E, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x990F, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9910, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9913, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9917, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9918, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9919, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9990, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9991, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9992, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9993, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9994, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9995, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9996, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9997, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9998, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x9999, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x999A, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x999B, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x99A0, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x99A2, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {105, 0x99A4, 0, 0x01, kSetCIntegrated, &kInfo105Pointer, &NexilAsicData105},
    {110, 0x6600, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6600, 1, 0x11, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6601, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6602, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6603, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6606, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6607, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6610, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6611, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6613, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6620, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6621, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6623, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6631, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6660, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6663, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6667, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x666F, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6780, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6784, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6788, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x678A, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6798, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6799, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x679A, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x679B, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x679E, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x679F, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6800, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6801, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6806, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6808, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6809, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680A, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680B, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680C, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680D, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680E, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x680F, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6810, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6811, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6818, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6819, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6820, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6821, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6823, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6824, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6825, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6826, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6827, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6828, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6829, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x682B, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x682D, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x682F, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6830, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6831, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x6837, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x683D, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x683F, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {110, 0x684C, 0, 0x01, kSetA, &kInfo110Pointer, &NexilAsicData110},
    {120, 0x6640, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x6640, 1, 0x11, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x6641, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x6649, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664A, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664B, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664C, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664D, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664E, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x664F, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x6650, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x6651, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x66A0, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {120, 0x66E0, 0, 0x01, kSetD, &kInfo120Pointer, &NexilAsicData120},
    {125, 0x1304, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x1304, 1, 0x11, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x1305, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x1306, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x1307, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9830, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9831, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9832, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9833, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9834, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9835, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9836, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9837, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9838, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x9839, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983A, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983B, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983C, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983D, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983E, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {125, 0x983F, 0, 0x01, kSetDIntegrated, &kInfo125Pointer, &NexilAsicData125},
    {130, 0x6900, 0, 0x01, kSetD130, &kInfo130Pointer, &NexilAsicData130},
    {130, 0x6900, 1, 0x11, kSetD130, &kInfo130Pointer, &NexilAsicData130},
    {0, 0xFFFFFFFFu, 0, 0, NULL, NULL, NULL},
};

/* Rows ascending by first id; only the class-mask-3 rows answer a lookup with mask 0x22. */
const NexilDeviceOverride NexilDeviceOverrides[] = {
    {0x6600, 0x6603, 0x19, 0x1}, {0x6606, 0x6607, 0x1A, 0x3}, {0x6610, 0x6613, 0x1B, 0x8},
    {0x6620, 0x6631, 0x1C, 0x9}, {0x6660, 0x666F, 0x1D, 0x3}, {0x6780, 0x678A, 0x1E, 0x1},
    {0x6798, 0x679F, 0x1F, 0x3}, {0x6800, 0x6811, 0x20, 0x8}, {0x6818, 0x6821, 0x21, 0x3},
    {0x6823, 0x6829, 0x22, 0x9}, {0x682B, 0x6837, 0x23, 0x3}, {0, 0, 0xFFFFFFFFu, 0},
};

const NexilAsicRow* Nexil_FindAsicRow(uint32_t deviceId)
{
    for (const NexilAsicRow* row = NexilAsicTable; row->deviceId != 0xFFFFFFFFu; ++row) {
        if (row->deviceId == deviceId) {
            return row;
        }
    }
    return NULL;
}

const NexilAsicRow* Nexil_FindAsicRowForRevision(uint32_t deviceId, uint32_t revisionClass)
{
    const NexilAsicRow* newest = NULL;
    for (const NexilAsicRow* row = NexilAsicTable; row->deviceId != 0xFFFFFFFFu; ++row) {
        if (row->deviceId != deviceId) {
            continue;
        }
        if (row->revisionClass == revisionClass) {
            return row;
        }
        if (newest == NULL || row->externalRevision > newest->externalRevision) {
            newest = row;
        }
    }
    return newest;
}

uint32_t Nexil_LookupDeviceOverride(uint32_t deviceId, uint32_t mask)
{
    for (const NexilDeviceOverride* row = NexilDeviceOverrides; row->value != 0xFFFFFFFFu; ++row) {
        if (deviceId >= row->firstDeviceId && deviceId <= row->lastDeviceId) {
            return (row->classMask & mask) != 0 ? row->value : 0xFFFFFFFFu;
        }
    }
    return 0xFFFFFFFFu;
}

uint32_t Nexil_TrailingNumber(const char* text)
{
    size_t end = 0;
    size_t start = 0;
    uint32_t number = 0;
    if (text == NULL) {
        return 0;
    }
    while (text[end] != '\0') {
        ++end;
    }
    start = end;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') {
        --start;
    }
    for (size_t i = start; i < end; ++i) {
        number = number * 10u + (uint32_t)(text[i] - '0');
    }
    return number;
}

const char* Nexil_AsicInfoName(const NexilAsicInfo* info)
{
    if (info == NULL || info->version < 3) {
        return NULL;
    }
    return info->version >= 5 ? info->nameFromV5 : info->name;
}
