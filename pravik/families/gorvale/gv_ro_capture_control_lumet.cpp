// The Lumet chip's ring-oscillator capture: its files, set-up and 5809-bit chain.
#include "pravik/families/gorvale/gv_ro_capture_control.h"

namespace {

// The span in kChip points at this array, so it needs static lifetime. The pairs stay in the order
// of the set-up.
constexpr CGVROCaptureControl::JtagPair kLumetMiddle[] = {
    {0xEF7FFFF, 0x8000020}, {0xFFEDFFF, 0x8000004}, {0xBF7FFFF, 0x8000004},
    {0xFFFFB7F, 0x8000004}, {0x7BFF7FF, 0x8000004}, {0xFDBFFFF, 0x8000004},
    {0xEFFFFFF, 0x8000004}, {0xFFFF6FF, 0x8000004}, {0x1FDFFFF, 0x6000004},
};

// The base holds a reference to this, not a copy. The 241 counter words of 24 bits make 5784 of
// the chain's 5809 bits.
constexpr CGVROCaptureControl::Chip kChip = {
    "CGVLumetROCaptureControl",
    "lumet_ROS_INSTANCES.csv",
    "lumet_RO_LIST.csv",
    kLumetMiddle,
    {0xB0FF, 0x30020},
    {0xB0FF, 0x30020},
    241,
    true,
    true,
    0x304,
    27,
};

}  // namespace

CGVLumetROCaptureControl::CGVLumetROCaptureControl(CGraphicsDevice* device)
    : CGVROCaptureControl(device, kChip)
{
}
