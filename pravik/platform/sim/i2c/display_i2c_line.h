#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pravik/platform/sim/i2c/i2c_bus.h"

namespace pravik::sim {

class Trace;

// One display I2C line of a GPU as the GPU's I2C engine sees it: the chips on the bus, the
// conditions a test puts on the line, and a trace line per transaction with its bytes
// ("i2c <gpu> line=9 S E0+ 10+ 5A+ P": '+' acknowledged, '-' not, "r:" a byte read, "Sr" a
// repeated START, "P" the STOP).
class DisplayI2CLine {
public:
    enum class Status {
        kAck,
        kNak,
        kTimeout,  // the engine gives up on the bus (clock held low): a hardware time-out
        kHang,     // the bus never finishes: the engine reports nothing
    };

    // Conditions on the line; they hold until the test changes them.
    struct Faults {
        bool nakAddress = false;                // every address byte is not acknowledged
        std::optional<std::uint32_t> nakByte;   // the data byte k (0: the first after the address)
        bool timeout = false;
        bool hang = false;
    };

    DisplayI2CLine(std::string name, Trace& trace);

    I2CBus& Bus() { return bus; }
    Faults& GetFaults() { return faults; }

    // START (a repeated START while a transaction is open) and the address byte.
    Status Start(std::uint8_t addressByte);
    Status Write(std::uint8_t value);
    std::uint8_t Read();
    void Stop();

private:
    // Status of the transfer the faults stop, if they stop it.
    std::optional<Status> Blocked() const;
    void Note(const std::string& word);
    void Flush();

    std::string name;
    Trace& trace;
    I2CBus bus;
    Faults faults;
    bool open = false;
    std::uint32_t bytesWritten = 0;
    std::string transaction;
};

}  // namespace pravik::sim
