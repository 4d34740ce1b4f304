#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace pravik::sim {

// The machine's trace: one line per hardware event, appended to the file that PRAVIK_SIM_TRACE
// names (or that Open chose). Anything that serves hardware may append lines.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Appends to the file from now on; false when it cannot be opened.
    bool Open(const std::string& path);
    bool Enabled() const { return m_descriptor >= 0; }
    // Writes the line and a line break in one piece, so processes sharing the file interleave
    // whole lines.
    void Append(std::string_view line);

private:
    std::mutex m_lock;
    int m_descriptor = -1;
};

}  // namespace pravik::sim
