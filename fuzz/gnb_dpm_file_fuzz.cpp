// Feeds bytes as an LCLK DPM settings file to the reader with the Glent key table. Whatever
// the reader took, the file written from the control reads back into a new control as the same
// file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/device/controls/gnb_dpm_file.h"
#include "pravik/families/glent/glent_gnb_dpm_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pravik::gnbdpm::FileLayout& layout = CGlentGNBDPMControl::FileLayout();
    CGlentGNBDPMControl control(nullptr);
    pravik::gnbdpm::LoadText(control, layout, text);
    const std::string saved = pravik::gnbdpm::SaveText(control, layout);
    CGlentGNBDPMControl again(nullptr);
    if (!pravik::gnbdpm::LoadText(again, layout, saved) ||
        pravik::gnbdpm::SaveText(again, layout) != saved) {
        __builtin_trap();
    }
    return 0;
}
