/*
 * Builds a text table of DRAM temperatures, one row per MCD and sub-channel, then saves it to a
 * file and prints it. The layout overload does the work; the shorter one derives a layout from the
 * channel count. The display client is switched off first, a mode register command starts the
 * readout, and after a wait the capture words are read per MCD. Each captured byte passes through
 * the board's byte and bit remaps before it becomes degrees. The display client goes back on
 * before any file or console output.
 */
#include "pravik/families/shared/mc/mc_dram_temperature.h"

#include <cstdio>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/platform/files.h"

using namespace pravik::mc::sorlen_regs;

namespace pravik::mc {
namespace {

const char kTemperatureFile[] = "agtvid.log";

constexpr std::uint32_t kSendModeRegister = 0x10000;
constexpr std::uint32_t kTemperatureReadout = 0x80;
constexpr std::uint32_t kTemperatureReadMicroseconds = 100000;
constexpr std::uint32_t kTemperatureDoneMicroseconds = 5000;

void SetDisplayClient(CMcToolPort& port, std::uint32_t on)
{
    port.ToolWrite(kMcArbDisplayClient,
                   WithField(port.ToolRead(kMcArbDisplayClient), kMcArbDisplayClientOn, on));
}

// Degrees of the byte of the capture word that the byte's lane in the byte remap names.
int Temperature(CMcToolPort& port, std::uint32_t capture, std::uint32_t remap, unsigned byte,
                std::uint32_t bitRemaps)
{
    // Two lookups undo the board wiring: the byte remap names the lane that carries this DRAM
    // byte, and that same lane picks both the capture byte and its bit remap register.
    const std::uint32_t lane = FieldOf(remap, Nth(kMcSeqByteRemapD0Byte0, byte));
    const std::uint32_t code =
        RemapBits(FieldOf(capture, Nth(kMcCaptureD0Lane0, lane)), port.ToolRead(bitRemaps + lane));
    // Steps of two degrees from -40: code 0 is -40, code 50 is 60.
    return 2 * static_cast<int>(code) - 40;
}

}  // namespace

std::uint32_t RemapBits(std::uint32_t value, std::uint32_t map)
{
    std::uint32_t result = 0;
    for (unsigned k = 0; k < 8; ++k) {
        // Each target is three bits of the map, so a map whose low three bits are 5 moves bit 0 of
        // the value to bit 5.
        result |= ((value >> k) & 1u) << ((map >> (3 * k)) & 7u);
    }
    return result;
}

bool LogDramTemperatures(CMcToolPort& port, const char* control)
{
    const std::uint32_t channels = port.ToolChannelCount();
    // An odd channel count rounds up: 1 channel gives one MCD with D0 alone, 4 channels give two
    // MCDs with both halves.
    return LogDramTemperatures(port, control, {(channels + 1) / 2, channels >= 2});
}

bool LogDramTemperatures(CMcToolPort& port, const char* control,
                         const DramTemperatureLayout& layout)
{
    const bool two = IsSet(port.ToolReadIoDebug(kMcIoDebugDeviceWidth), kMcIoDebugDeviceWidthX16);
    std::string text = "Channel      DRAM temp ('C)\n";
    {
        const CMcToolSelection selection(port);
        SetDisplayClient(port, 0);
        // The current MR3 value is kept in the command so that the readout bit is the one MR3
        // setting it changes.
        const std::uint32_t mr3 = FieldOf(port.ToolRead(kMcSeqReserveM), kMcSeqReserveMMr3);
        port.ToolSelectAllMcds();
        port.ToolWrite(kMcModeRegisterCommand, mr3 | kTemperatureReadout | kSendModeRegister);
        port.ToolDelay(kTemperatureReadMicroseconds);
        for (std::uint32_t mcd = 0; mcd < layout.mcds; ++mcd) {
            port.ToolSelectMcd(mcd);
            for (const unsigned sub : {0u, 1u}) {
                if (sub == 1 && !layout.bothHalves) {
                    break;
                }
                const std::uint32_t capture = port.ToolRead(sub == 0 ? kMcCaptureD0 : kMcCaptureD1);
                const std::uint32_t remap =
                    port.ToolRead(sub == 0 ? kMcSeqByteRemapD0 : kMcSeqByteRemapD1);
                const std::uint32_t bitRemaps = sub == 0 ? kMcSeqBitRemapD0 : kMcSeqBitRemapD1;
                const int first = Temperature(port, capture, remap, 0, bitRemaps);
                // Byte 3 is decoded on every pass but shown just for x16 devices, where a second
                // DRAM supplies it.
                const int second = Temperature(port, capture, remap, 3, bitRemaps);
                text += static_cast<char>('A' + mcd);
                text += sub == 0 ? "0           " : "1           ";
                text +=
                    std::to_string(first) + "        " + (two ? std::to_string(second) : "") + "\n";
            }
        }
        port.ToolWrite(kMcModeRegisterCommand, mr3 | kSendModeRegister);
        port.ToolDelay(kTemperatureDoneMicroseconds);
        SetDisplayClient(port, 1);
    }
    std::string error;
    const bool written = platform::WriteWholeFile(kTemperatureFile, text, &error);
    if (!written) {
        Error() << control << " - cannot write " << kTemperatureFile << " : " << error << std::endl;
    }
    // The table is printed even when the file could not be written; the result tells about the
    // file alone.
    pravik::mc::Printf("%s\n", text.c_str());
    pravik::mc::FlushConsole();
    return written;
}

}  // namespace pravik::mc
