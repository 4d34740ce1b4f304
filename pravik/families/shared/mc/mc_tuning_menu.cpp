/*
 * Runs one round of a text menu: prints the items, reads an item number and its one or two
 * hexadecimal values, and turns them into command-line options for the calling program.
 * RunTuningMenu takes the steps in a fixed order: program name check, menu, answer, optional range
 * check, option building, line length check. Until these have passed, no file is written and no
 * program started. Each option then becomes one more line of the menu file and one run of the
 * program. Number input and program start go through the given seams; ReadConsoleNumber is the
 * seam that reads the console.
 */
#include "pravik/families/shared/mc/mc_tuning_menu.h"

#include <cstdio>
#include <iterator>

#include "pravik/base/log_streams.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/platform/files.h"
#include "pravik/platform/programs.h"

namespace pravik::mc {
namespace {

const char kMenuFile[] = "tunemenu.txt";
// Counts the program name, the space and the option, but not the line end the file adds.
constexpr std::size_t kMostLineCharacters = 99;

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

struct ValueRange {
    std::int32_t low;
    std::int32_t high;
};

// The ranges the menu lines show; the second of a one-value item holds only 0, its unread value.
struct ItemRanges {
    int item;
    ValueRange first;
    ValueRange second;
};

constexpr ValueRange kDqOffset = {-0xFF, 0xFF};
constexpr ValueRange kDbiOffset = {-0x3F, 0x3F};
constexpr ValueRange kDllAdjust = {0x8, 0xF};
constexpr ValueRange kDelay = {0x0, 0xF};
constexpr ValueRange kSignedDelay = {-0xF, 0xF};
constexpr ValueRange kStrength = {0x0, 0x1F};
constexpr ValueRange kUnread = {0, 0};

// Looked up by item number, so the order of the rows is free. An item needs a row here as well as
// a case in TuningOptions: WithinShownRanges refuses an item without one.
const ItemRanges kShownRanges[] = {
    {1, kDqOffset, kUnread},    {2, kDbiOffset, kUnread},      {3, kDqOffset, kUnread},
    {8, kDbiOffset, kUnread},   {4, kDllAdjust, kSignedDelay}, {5, kDelay, kDelay},
    {6, kDllAdjust, kUnread},   {7, kDelay, kUnread},          {10, kStrength, kStrength},
    {11, kStrength, kStrength}, {12, kStrength, kStrength},
};

// An item and its values as read.
struct MenuAnswer {
    std::int32_t item = 0;
    std::int32_t values[2] = {};
};

bool Within(const ValueRange& range, std::int32_t value)
{
    return value >= range.low && value <= range.high;
}

// Item 4 with 0x8 and -0xf passes; with 0x7 it fails on the first range. For a one-value item the
// second value must still be the 0 that MenuAnswer starts with, so AskItem has to leave it alone.
bool WithinShownRanges(const MenuAnswer& answer)
{
    for (const ItemRanges& ranges : kShownRanges) {
        if (ranges.item == answer.item) {
            return Within(ranges.first, answer.values[0]) &&
                   Within(ranges.second, answer.values[1]);
        }
    }
    return false;
}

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

// The sign goes before the prefix: 255 gives "0xff" and -63 gives "-0x3f".
std::string SignedHex(int value)
{
    return value >= 0 ? "0x" + Hex(static_cast<unsigned>(value)) : "-0x" + Hex(Magnitude(value));
}

// At least two hex digits a value, the first value in front: 0x5 and 0x1f give "051f". An
// unbounded value can take eight digits; the buffer has room for two of these and the terminator.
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
        // A line break in the name would split its line in the menu file. The cast keeps bytes
        // from 0x80 up from comparing as negative where char is signed, so names holding them
        // pass.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
            return false;
        }
    }
    return platform::IsExecutableFile(name);
}

// Unreadable input is an invalid item.
bool ReadConsoleNumber(bool hex, std::int32_t* value)
{
    unsigned int number = 0;
    int signedNumber = 0;
    if (hex) {
        // %x takes a leading minus too and wraps: "-f" is read as 0xFFFFFFF1, which the cast turns
        // into -15. Input that does not match leaves *value as it was.
        if (std::fscanf(Console().input, "%x", &number) != 1) {
            return false;
        }
        *value = static_cast<std::int32_t>(number);
        return true;
    }
    if (std::fscanf(Console().input, "%d", &signedNumber) != 1) {
        return false;
    }
    *value = signedNumber;
    return true;
}

// The options of the item: each becomes a line "<program> <option>" and a run of the program
// with that one argument. Empty for an item that does not exist.
std::vector<std::string> TuningOptions(int item, const std::int32_t* values, std::uint32_t channels)
{
    const int v = values[0];
    const int second = values[1];
    const auto hex = [](int value) { return Hex(static_cast<unsigned>(value)); };
    // Repeats the one value for each channel: -0x10 on two channels gives
    // "-mcdqtxoffset=-0x10,-0x10".
    const auto offsets = [&](const char* option) {
        std::string list;
        for (std::uint32_t channel = 0; channel < channels; ++channel) {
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
        // The sign of the second value picks the delay it sets, and the other delay is put to 0 so
        // that only one is in effect. 0x8 and 0x3 give a "-mcrdqsdly=3" with "-mcrdqdly=0"; 0x8
        // and -0x3 give "-mcrdqdly=3" with "-mcrdqsdly=0".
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

void PrintMenu(bool offsetItems)
{
    pravik::mc::Printf("Memory Tuning Parameters Menu: \n\n");
    // Generic because the item arrays may differ in length, which is part of their type.
    const auto print = [](const auto& items) {
        for (const MenuItem& item : items) {
            pravik::mc::Printf("%s", item.line);
        }
    };
    if (offsetItems) {
        print(kOffsetItems);
    } else {
        print(kDelayItems);
    }
    print(kStrengthItems);
    pravik::mc::Printf("Select tuning parameter: ");
    // The prompt ends without a line break, so it is flushed before the input is waited for.
    pravik::mc::FlushConsole();
}

bool Ask(const MenuInput& input, const char* prompt, bool hex, std::int32_t* value)
{
    pravik::mc::Printf("%s", prompt);
    pravik::mc::FlushConsole();
    return input(hex, value);
}

// False for an invalid item or unreadable input.
bool AskItem(const MenuInput& input, MenuAnswer* answer)
{
    // A reference, so the range checks below see the number that input has just stored; they must
    // stay behind the input call in the condition.
    const std::int32_t& item = answer->item;
    if (!input(false, &answer->item) || item < 1 || item > 12 || item == 9) {
        return false;
    }
    // Items 4, 5, 10, 11 and 12 take two values. For the others values[1] keeps its 0.
    const bool pair = item == 4 || item == 5 || item >= 10;
    if (!pair) {
        return Ask(input, "Enter offset value (Hex): 0x", true, &answer->values[0]);
    }
    return Ask(input, "Enter first parameter offset value (Hex): 0x", true, &answer->values[0]) &&
           Ask(input, "Enter second parameter offset value (Hex): 0x", true, &answer->values[1]);
}

// Checks the whole list before the first write, so a long second option cannot leave the first one
// already run. On eight channels of "-0xff", "-mcdqtxoffset=" and its list take 14 + 47 = 61
// characters, which leaves 37 for the program name beside the space.
bool LinesFit(const std::vector<std::string>& options, const char* programName, const char* control)
{
    for (const std::string& option : options) {
        if (std::char_traits<char>::length(programName) + 1 + option.size() > kMostLineCharacters) {
            Error() << control << "::TuningMenu() - the command line " << programName << " "
                    << option << " is longer than " << kMostLineCharacters << " characters"
                    << std::endl;
            return false;
        }
    }
    return true;
}

bool Refuse(const char* text)
{
    pravik::mc::Printf("%s", text);
    pravik::mc::FlushConsole();
    return false;
}

}  // namespace

TuningMenuSeams ConsoleTuningMenuSeams()
{
    return {&ReadConsoleNumber, &platform::RunProgram};
}

bool RunTuningMenu(const TuningMenuSeams& seams, const TuningMenuBoard& board,
                   const char* programName, const char* control)
{
    if (!IsPlainProgramName(programName)) {
        Error() << control
                << "::TuningMenu() - the program name is no path to an "
                   "executable file"
                << std::endl;
        return false;
    }
    PrintMenu(board.offsetItems);
    MenuAnswer answer;
    if (!AskItem(seams.input, &answer)) {
        return Refuse("\nInvalid menu item selected\n");
    }
    // Without bounds the values go into the options as typed.
    if (board.boundedValues && !WithinShownRanges(answer)) {
        return Refuse("\nValue out of the item's range\n");
    }
    const std::vector<std::string> options =
        TuningOptions(answer.item, answer.values, board.channels);
    if (!LinesFit(options, programName, control)) {
        return false;
    }
    std::string lines;
    bool written = true;
    // The file is written whole in each round with the lines so far, and before the run: when the
    // second option runs, it already holds both lines. A failed write is remembered in written,
    // and the next round tries again with the full text.
    for (const std::string& option : options) {
        lines += std::string(programName) + " " + option + "\n";
        std::string error;
        if (!platform::WriteWholeFile(kMenuFile, lines, &error)) {
            Error() << control << "::TuningMenu() - cannot write " << kMenuFile << " : " << error
                    << std::endl;
            written = false;
        }
        // Name and option are separate vector elements, so a space in the program name splits
        // nothing. The run's return value does not enter the result.
        seams.runner({programName, option});
    }
    pravik::mc::Printf("\nSee tunemenu.txt for equivalent %s commands.\n\n", programName);
    pravik::mc::FlushConsole();
    return written;
}

}  // namespace pravik::mc
