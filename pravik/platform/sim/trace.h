#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pravik::sim {

// The machine's trace: one line per hardware event, appended to the file that PRAVIK_SIM_TRACE
// names (or that Open chose). Anything that serves hardware may append lines.
//
// Lines wait in a buffer and reach the file in pieces of whole lines: when the buffer is full,
// when another trace of the process appends (so traces sharing a file keep their order), at
// Close, at the limit, before the process forks and when it ends. Whoever reads the file while
// the process runs calls FlushAll first.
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
    // Adds the line and a line break. A process writes at most its limit: a machine that runs
    // away stops its trace with one last line instead of filling the disk.
    void Append(std::string_view line);

    // Writes the lines every trace of the process holds back.
    static void FlushAll();
    // The two halves of FlushAll, around a fork: the lock stays taken until the fork is done.
    static void LockAndFlushAll();
    static void Unlock();

    static constexpr std::size_t kLimit = std::size_t{1} << 30;

private:
    void Flush();
    void CloseDescriptor();

    int m_descriptor = -1;
    const std::size_t m_limit;
    std::size_t m_written = 0;
    bool m_stopped = false;
    std::string m_pending;
};

}  // namespace pravik::sim
