// Runs a command table of an arbitrary image: byte 0 is the table index, the rest the image.
// Register reads alternate between all zeros and all ones, so polls on a bit end; a small
// instruction budget keeps tables that loop for ever cheap. Every run must end without an
// access outside the image or the parameter block. The image is then read as the integrated
// system info of the Glent, Calvik and Mx layouts, viewed up to its own structure size: their
// tables must keep their counts within their entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/command_table_hardware.h"
#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_interpreter.h"
#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/glent/glent_hwmgr.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"

namespace {

class AlternatingRegisters : public CCommandTableHardware {
public:
    std::uint32_t ReadRegister(std::uint32_t /*index*/) override { return Next(); }
    std::uint32_t ReadIndReg32(std::uint32_t /*index*/) override { return Next(); }

private:
    std::uint32_t Next() { return ++reads % 2 == 0 ? 0xFFFFFFFFu : 0; }

    std::uint32_t reads = 0;
};

void DecodeGlentSystemInfo(const WM_TableView& view)
{
    ZylGlentSystemInfo info{};
    ZylGlent_DecodeSystemInfo(&view, &info);
    if (info.dispClkVoltageMappingTable.numMaxVoltageLevels == 0 ||
        info.dispClkVoltageMappingTable.numMaxVoltageLevels > ZylGlent_DisplayVoltageLevels ||
        info.sclkVoltageMappingTable.count > ZylGlent_MaxLevels ||
        info.vidMappingTable.count > ZylGlent_VidEntries) {
        std::abort();
    }
}

void DecodeCalvikSystemInfo(const WM_TableView& view)
{
    ZylCalvikSystemInfo info{};
    ZylCalvik_DecodeSystemInfo(&view, &info);
    if (info.sclkVoltageMappingTable.numMaxDPMEntries > ZylCalvik_MaxLevels ||
        info.vidMappingTable.count > ApuMap_VidEntries) {
        std::abort();
    }
}

void DecodeMxSystemInfo(const WM_TableView& view)
{
    ZylMxSystemInfo info{};
    ZylMx_DecodeSystemInfo(&view, &info);
    if (info.sclkVoltageMappingTable.numMaxDPMEntries > ApuMap_Records ||
        info.vidMappingTable.count > ApuMap_VidEntries) {
        std::abort();
    }
}

void DecodeSystemInfo(const std::vector<std::uint8_t>& image)
{
    WM_TableView view{};
    if (!WM_ViewOfTable(image.data(), static_cast<std::uint32_t>(image.size()), &view)) {
        return;
    }
    DecodeGlentSystemInfo(view);
    DecodeCalvikSystemInfo(view);
    DecodeMxSystemInfo(view);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    // An exact-size copy, so that a read past the image is a read past the allocation.
    const std::vector<std::uint8_t> image(data + 1, data + size);
    std::vector<std::uint32_t> parameters(2, 0);
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = static_cast<std::uint32_t>(parameters.size());
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    AlternatingRegisters hardware;
    CCommandTableInterpreter(context, hardware, 1u << 16).Run(data[0]);
    DecodeSystemInfo(image);
    return 0;
}
