// Feeds bytes as an LCLK DPM settings file to the reader with the Glent, the Calvik and the
// Tezlin key tables. Whatever the reader took, the file written from the control reads back into a
// new control as the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pravik/device/controls/gnb_dpm_file.h"
#include "pravik/families/calvik/calvik_gnb_dpm_control.h"
#include "pravik/families/glent/glent_gnb_dpm_control.h"
#include "pravik/families/tezlin/tezlin_gnb_dpm_control.h"

namespace {

template <class Control>
void CheckRoundTrip(std::string_view text)
{
    const pravik::gnbdpm::FileLayout& layout = Control::FileLayout();
    Control control(nullptr);
    pravik::gnbdpm::LoadText(control, layout, text);
    const std::string saved = pravik::gnbdpm::SaveText(control, layout);
    Control again(nullptr);
    if (!pravik::gnbdpm::LoadText(again, layout, saved) ||
        pravik::gnbdpm::SaveText(again, layout) != saved) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip<CGlentGNBDPMControl>(text);
    CheckRoundTrip<CCalvikGNBDPMControl>(text);
    CheckRoundTrip<CTezlinGNBDPMControl>(text);
    return 0;
}
