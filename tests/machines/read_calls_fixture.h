#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"

// One call of every read-style export (its name asks for a value: Get, Read, Query,
// Enumerate, Find, Is, Has, Detect, ...Status, ...Capable, ...Supported), with arguments a
// user would start with: item, index and id 0, buffers of room enough, the storage a ROM read
// needs selected first.
namespace pravik::test {

// Where a call writes: room for every out-value, apart for each pointer argument.
class Reads {
public:
    std::uint32_t* Word(int n) { return &m_words[n * kSlot]; }
    double* Real(int n) { return &m_reals[n]; }
    std::uint16_t* Half(int n) { return &m_halves[n]; }
    float* Single() { return &m_single; }
    std::uint64_t* Wide() { return &m_wide; }
    std::uint8_t* Bytes() { return m_bytes.data(); }
    char* Text() { return m_text.data(); }
    const char** Name() { return &m_name; }
    DeviceHandle* Handle() { return &m_handle; }
    // A ROM read's length: the bytes asked for.
    std::uint32_t* Length()
    {
        m_length = kCount;
        return &m_length;
    }

    static constexpr std::uint32_t kCount = 4;

private:
    static constexpr int kSlot = 256;
    std::vector<std::uint32_t> m_words = std::vector<std::uint32_t>(16 * kSlot);
    double m_reals[8] = {};
    std::uint16_t m_halves[4] = {};
    float m_single = 0;
    std::uint64_t m_wide = 0;
    std::vector<std::uint8_t> m_bytes = std::vector<std::uint8_t>(65536);
    std::vector<char> m_text = std::vector<char>(65536);
    const char* m_name = nullptr;
    DeviceHandle m_handle = 0;
    std::uint32_t m_length = 0;
};

struct ReadCall {
    const char* exportName;
    // The export's result, PRAVIK_RESULT_OK when it read.
    std::function<ExportResult(DeviceHandle, Reads&)> call;
};

std::vector<ReadCall> ReadCalls();
// A case is named by its export.
void PrintTo(const ReadCall& read, std::ostream* out);

// The read-style exports that fail on every shipped machine, each with the reason.
const std::map<std::string, std::string>& FailsOnEveryMachine();

// Whether the name is one of a read-style export.
bool IsReadStyleName(const std::string& name);

}  // namespace pravik::test
