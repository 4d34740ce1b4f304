// The Quarn chip's ring-oscillator capture: its files, set-up and 2135-bit chain.
#include "pravik/families/gorvale/gv_ro_capture_control.h"

namespace {

// The span in kChip refers to these pairs without copying them.
constexpr CGVROCaptureControl::JtagPair kQuarnMiddle[] = {
    {0xFFDFEFF, 0x8000020},
    {0xFFFFFFF, 0x8000004},
    {0xDFFFFFF, 0x8000004},
    {0xEBF, 0x1804},
};

// The two selections differ in their command here, 0x30020 and then 0x18020. The 88 counter words
// of 24 bits make 2112 of the chain's 2135 bits.
constexpr CGVROCaptureControl::Chip kChip = {
    "CGVQuarnROCaptureControl",
    "quarn_ROS_INSTANCES.csv",
    "quarn_RO_LIST.csv",
    kQuarnMiddle,
    {0xC0FF, 0x30020},
    {0xC0FF, 0x18020},
    88,
    true,
    true,
    0xC00004,
    29,
};

}  // namespace

CGVQuarnROCaptureControl::CGVQuarnROCaptureControl(CGraphicsDevice* device)
    : CGVROCaptureControl(device, kChip)
{
}
