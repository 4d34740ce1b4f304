#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The memory-tuning menu of the memory-controller console tools: it reads an item and its
// values, writes the calling program's equivalent command lines to "tunemenu.txt" and runs the
// program with each option. The input and the runner are seams that tests replace; the program
// is started from an argument vector, never through a command interpreter.
namespace pravik::mc {

// Reads a number (hex: hexadecimal, a leading minus negates; else decimal); false for input
// that holds none.
using MenuInput = std::function<bool(bool hex, std::int32_t* value)>;
using ProgramRunner = std::function<int(const std::vector<std::string>& arguments)>;

struct TuningMenuSeams {
    MenuInput input;
    ProgramRunner runner;
};

// Standard input and the platform's program runner.
TuningMenuSeams ConsoleTuningMenuSeams();

// What the menu shows and builds: the offset items (GDDR5 outside strobe mode) or the delay
// items, and the offsets once per channel. With boundedValues a value outside the range its
// menu line shows is refused: the setters write larger magnitudes into neighbouring fields.
struct TuningMenuBoard {
    bool offsetItems;
    std::uint32_t channels;
    bool boundedValues = false;
};

// False for an invalid item, a refused value, a program name that is no path to an executable
// file, or a command line over 99 characters (then nothing is written or run); false also when
// "tunemenu.txt" cannot be written (the commands still run, with an Error line).
bool RunTuningMenu(const TuningMenuSeams& seams, const TuningMenuBoard& board,
                   const char* programName, const char* control);

}  // namespace pravik::mc
