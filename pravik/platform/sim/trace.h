#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace pravik::sim {

// The machine's trace: one line per hardware event, appended to the file that PRAVIK_SIM_TRACE
// names (or that Open chose). Anything that serves hardware may append lines.
class Trace {
public:
    explicit Trace(std::size_t limit = kLimit) : m_limit(limit) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Appends to the file from now on; false when it cannot be opened.
    bool Open(const std::string& path);
    // Turns the trace off until the next Open: no line is built or written.
    void Close();
    bool Enabled() const { return m_descriptor >= 0; }
    // Writes the line and a line break in one piece, so processes sharing the file interleave
    // whole lines. A process writes at most its limit: a machine that runs away stops its trace
    // with one last line instead of filling the disk.
    void Append(std::string_view line);

    static constexpr std::size_t kLimit = std::size_t{1} << 30;

private:
    void Write(const std::string& text);

    std::mutex m_lock;
    int m_descriptor = -1;
    const std::size_t m_limit;
    std::size_t m_written = 0;
    bool m_stopped = false;
};

}  // namespace pravik::sim
