// The Ostrel chip's ring-oscillator capture: its files, set-up and 2881-bit chain.
#include "pravik/families/gorvale/gv_ro_capture_control.h"

namespace {

// Chip::middle is a view of this array and takes its length from it, so a pair can be added
// without changing a count.
constexpr CGVROCaptureControl::JtagPair kOstrelMiddle[] = {
    {0xFBFECFF, 0x8000020}, {0xEF7F7BF, 0x8000004}, {0xF7FBFFF, 0x8000004},
    {0xDEF7FEF, 0x8000004}, {0x7F7FFF, 0xC00004},
};

// Filled by position, in the order of Chip's fields. The 119 counter words of 24 bits make 2856 of
// the chain's 2881 bits.
constexpr CGVROCaptureControl::Chip kChip = {
    "CGVOstrelROCaptureControl",
    "ostrel_ROS_INSTANCES.csv",
    "ostrel_RO_LIST.csv",
    kOstrelMiddle,
    {0xC0FF, 0x18020},
    {0xC0FF, 0x18020},
    119,
    true,
    false,
    0xC00004,
    27,
};

}  // namespace

CGVOstrelROCaptureControl::CGVOstrelROCaptureControl(CGraphicsDevice* device)
    : CGVROCaptureControl(device, kChip)
{
}
