// The memory controller's tuning menu, which turns one tuning item into the command lines of
// the calling program ("tunemenu.txt") and runs them, and the GDDR5 DRAM temperature log.
#include <cstdio>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/platform/files.h"
#include "pravik/platform/programs.h"

using namespace orlin_mc;

namespace {

const char kMenuFile[] = "tunemenu.txt";
const char kTemperatureFile[] = "agtvid.log";

constexpr std::uint32_t kMcDisplayClient = 2539;
constexpr std::uint32_t kTemperatureBytesD0 = 2686;
constexpr std::uint32_t kTemperatureBytesD1 = 2687;
constexpr std::uint32_t kByteRemapD0 = 2707;
constexpr std::uint32_t kByteRemapD1 = 2708;
constexpr std::uint32_t kBitRemapD0 = 2723;
constexpr std::uint32_t kBitRemapD1 = 2727;
constexpr std::uint32_t kTemperatureReadMicroseconds = 100000;
constexpr std::uint32_t kTemperatureDoneMicroseconds = 5000;
constexpr std::uint32_t kDualTemperatureWord = 11;

struct MenuItem {
    int number;
    const char* line;
};

const MenuItem kOffsetItems[] = {
    {1, "01  - TX DQ  Offset          (WRITE) -- GDDR5 (-0xff ~ +0xff)\n"},
    {2, "02  - TX DBI Offset          (WRITE) -- GDDR5 (-0x3f ~ +0x3f)\n"},
    {3, "03  - RX DQ  Offset          (READ) -- GDDR5 (-0xff ~ +0xff)\n"},
    {8, "08  - RX DBI Offset          (READ) -- GDDR5 (-0x3f ~ +0x3f)\n"},
};
const MenuItem kDelayItems[] = {
    {4, "04  - (2 params) Read QS DLL / DQ.QS Fix Delay (READ)  (0x8 ~ 0xf / -0xf ~ 0xf)\n"},
    {5, "05  - (2 params) Write QS / DQ Delay           (WRITE) (0x0 ~ 0xf)\n"},
    {6, "06  - READ QS ADJ Delay                  (READ)  (0x8 ~ 0xf)\n"},
    {7, "07  - READ QS FIX Delay                  (READ)  (0x0 ~ 0xf)\n"},
};
const MenuItem kStrengthItems[] = {
    {10, "10  - (2 params) QS=DQ        N/P DRV                  (0x0 ~ 0x1f)\n"},
    {11, "11  - (2 params) DQ (DQ/WCK)  N/P DRV                  (0x0 ~ 0x1f)\n"},
    {12, "12  - (2 params) QS (DBI/EDC) N/P DRV                  (0x0 ~ 0x1f)\n"},
};

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// The magnitude of a negative value, without overflow.
unsigned Magnitude(int value)
{
    return 0u - static_cast<unsigned>(value);
}

std::string SignedHex(int value)
{
    return value >= 0 ? "0x" + Hex(static_cast<unsigned>(value)) : "-0x" + Hex(Magnitude(value));
}

std::string Strength(int first, int second)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02x%02x", static_cast<unsigned>(first),
                  static_cast<unsigned>(second));
    return text;
}

// A program name that can stand as a line's first word and be started: an executable file,
// without line breaks or other control characters.
bool IsPlainProgramName(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
            return false;
        }
    }
    return pravik::platform::IsExecutableFile(name);
}

}  // namespace

// Unreadable input is an invalid item.
bool COrlinMcControl::ReadMenuInput(bool hex, std::int32_t* value)
{
    unsigned int number = 0;
    int signedNumber = 0;
    if (hex) {
        if (std::scanf("%x", &number) != 1) {
            return false;
        }
        *value = static_cast<std::int32_t>(number);
        return true;
    }
    if (std::scanf("%d", &signedNumber) != 1) {
        return false;
    }
    *value = signedNumber;
    return true;
}

void COrlinMcControl::SetTuningMenuSeams(MenuInput input, ProgramRunner runner)
{
    m_menuInput = std::move(input);
    m_programRunner = std::move(runner);
}

// The options of the item: each becomes a line "<program> <option>" and a run of the program
// with that one argument. Empty for an item that does not exist.
std::vector<std::string> COrlinMcControl::TuningOptions(int item, const std::int32_t* values)
{
    const int v = values[0];
    const int second = values[1];
    const auto hex = [](int value) { return Hex(static_cast<unsigned>(value)); };
    const auto offsets = [&](const char* option) {
        std::string list;
        for (std::uint32_t channel = 0; channel < GetChannelCount(); ++channel) {
            list += (channel == 0 ? "" : ",") + SignedHex(v);
        }
        return std::vector<std::string>{std::string(option) + list};
    };
    switch (item) {
    case 1:
        return offsets("-mcdqtxoffset=");
    case 2:
        return offsets("-mcdbitxoffset=");
    case 3:
        return offsets("-mcdqrxoffset=");
    case 8:
        return offsets("-mcdbirxoffset=");
    case 4:
        if (second >= 0) {
            return {"-mcdlladj=" + hex(v), "-mcrdqsdly=" + hex(second), "-mcrdqdly=0"};
        }
        return {"-mcdlladj=" + hex(v), "-mcrdqdly=" + Hex(Magnitude(second)), "-mcrdqsdly=0"};
    case 5:
        return {"-mcwdlyqs=" + hex(v), "-mcwdlydq=" + hex(second)};
    case 6:
        return {"-mcdlladj=" + hex(v)};
    case 7:
        return {"-mcrdqsdly=" + hex(v)};
    case 10:
        return {"-mcstrdq=" + Strength(v, second), "-mcstrqs=" + Strength(v, second)};
    case 11:
        return {"-mcstrdq=" + Strength(v, second)};
    case 12:
        return {"-mcstrqs=" + Strength(v, second)};
    default:
        return {};
    }
}

// The program is started from an argument vector (its name and the option), never through a
// command interpreter, and only when its name is a plain path to an executable file.
bool COrlinMcControl::TuningMenu(const char* programName)
{
    if (!IsPlainProgramName(programName)) {
        CToolLog::Instance()->Error << "COrlinMcControl::TuningMenu() - the program name is no "
                                       "path to an executable file"
                                    << std::endl;
        return false;
    }
    std::printf("Memory Tuning Parameters Menu: \n\n");
    for (const MenuItem& item :
         IsType("GDDR5") && m_memory.strobeMode == 0
             ? std::vector<MenuItem>(std::begin(kOffsetItems), std::end(kOffsetItems))
             : std::vector<MenuItem>(std::begin(kDelayItems), std::end(kDelayItems))) {
        std::printf("%s", item.line);
    }
    for (const MenuItem& item : kStrengthItems) {
        std::printf("%s", item.line);
    }
    std::printf("Select tuning parameter: ");
    std::fflush(stdout);
    std::int32_t item = 0;
    std::int32_t values[2] = {};
    bool read = m_menuInput(false, &item);
    if (read && item >= 1 && item <= 12 && item != 9) {
        const bool pair = item == 4 || item == 5 || item >= 10;
        std::printf(pair ? "Enter first parameter offset value (Hex): 0x"
                         : "Enter offset value (Hex): 0x");
        std::fflush(stdout);
        read = m_menuInput(true, &values[0]);
        if (read && pair) {
            std::printf("Enter second parameter offset value (Hex): 0x");
            std::fflush(stdout);
            read = m_menuInput(true, &values[1]);
        }
    }
    const std::vector<std::string> options =
        read ? TuningOptions(item, values) : std::vector<std::string>{};
    if (options.empty()) {
        std::printf("\nInvalid menu item selected\n");
        std::fflush(stdout);
        return false;
    }
    std::string lines;
    for (const std::string& option : options) {
        lines += std::string(programName) + " " + option + "\n";
        std::string error;
        if (!pravik::platform::WriteWholeFile(kMenuFile, lines, &error)) {
            CToolLog::Instance()->Error << "COrlinMcControl::TuningMenu() - cannot write "
                                        << kMenuFile << " : " << error << std::endl;
        }
        m_programRunner({programName, option});
    }
    std::printf("\nSee tunemenu.txt for equivalent %s commands.\n\n", programName);
    std::fflush(stdout);
    return true;
}

std::uint32_t COrlinMcControl::PermuteByteBits(std::uint32_t value, std::uint32_t map)
{
    std::uint32_t result = 0;
    for (unsigned k = 0; k < 8; ++k) {
        result |= ((value >> k) & 1u) << ((map >> (3 * k)) & 7u);
    }
    return result;
}

bool COrlinMcControl::LogDRAMTemperature()
{
    if (!IsType("GDDR5")) {
        return false;
    }
    MiscFunctions(1, nullptr, nullptr);
    Gddr5Functions(1, nullptr, nullptr);
    MiscFunctions(2, nullptr, nullptr);
    const bool two = Bits(ReadIoDebug(kDualTemperatureWord), 1, 1) != 0;
    SaveSelection();
    std::string text = "Channel      DRAM temp ('C)\n";
    WriteField(kMcDisplayClient, 0, 0, 0);
    const std::uint32_t mr3 = Bits(m_pDevice->MMRegRead32(kModeRegisters23), 31, 16);
    SelectAllMcds();
    m_pDevice->MMRegRead32(kTileSelect);
    m_pDevice->MMRegWrite32(kDllResetCommand, mr3 | 0x10080);
    m_pDevice->MicroSecondDelay(kTemperatureReadMicroseconds);
    const std::uint32_t channels = GetChannelCount();
    const auto temperature = [this](std::uint32_t bytes, std::uint32_t remap, unsigned shift,
                                    std::uint32_t mapBase) {
        const std::uint32_t byte = Bits(remap, shift + 1, shift);
        const std::uint32_t t = PermuteByteBits(Bits(bytes, 8 * byte + 7, 8 * byte),
                                                m_pDevice->MMRegRead32(mapBase + byte));
        return 2 * static_cast<int>(t) - 40;
    };
    for (std::uint32_t mcd = 0; mcd < (channels + 1) / 2; ++mcd) {
        SelectReportMcd(mcd);
        const std::uint32_t a = m_pDevice->MMRegRead32(kTemperatureBytesD0);
        const std::uint32_t b = m_pDevice->MMRegRead32(kTemperatureBytesD1);
        const std::uint32_t c = m_pDevice->MMRegRead32(kByteRemapD0);
        const std::uint32_t d = m_pDevice->MMRegRead32(kByteRemapD1);
        const auto row = [&](unsigned sub, int first, int second) {
            text += static_cast<char>('A' + mcd);
            text += sub == 0 ? "0           " : "1           ";
            text += std::to_string(first) + "        " + (two ? std::to_string(second) : "") + "\n";
        };
        row(0, temperature(a, c, 0, kBitRemapD0), temperature(a, c, 6, kBitRemapD0));
        if (channels > 1) {
            row(1, temperature(b, d, 0, kBitRemapD1), temperature(b, d, 6, kBitRemapD1));
        }
    }
    m_pDevice->MMRegWrite32(kDllResetCommand, mr3 | 0x10000);
    m_pDevice->MicroSecondDelay(kTemperatureDoneMicroseconds);
    WriteField(kMcDisplayClient, 0, 0, 1);
    RestoreSelection();
    std::string error;
    if (!pravik::platform::WriteWholeFile(kTemperatureFile, text, &error)) {
        CToolLog::Instance()->Error << "COrlinMcControl - cannot write " << kTemperatureFile
                                    << " : " << error << std::endl;
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    return true;
}
