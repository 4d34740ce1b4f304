#include "pravik/platform/sim/trace.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "pravik/platform/regular_file.h"

namespace pravik::sim {
namespace {

// A piece of this size costs one write instead of some thousand.
constexpr std::size_t kPieceSize = std::size_t{64} << 10;

// One lock for every trace of the process, and at most one trace with lines held back: a line
// of another trace first writes the held ones, so lines reach a shared file in their order.
std::mutex g_lock;
Trace* g_holder = nullptr;

// A forked child starts with nothing held back (the parent's lines would reach the file twice),
// and the lines of a process that ends through exit reach the file.
void FlushAtForkAndExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        pthread_atfork(Trace::LockAndFlushAll, Trace::Unlock, Trace::Unlock);
        std::atexit(Trace::FlushAll);
    });
}

}  // namespace

Trace::~Trace()
{
    std::lock_guard<std::mutex> guard(g_lock);
    CloseDescriptor();
}

bool Trace::Open(const std::string& path)
{
    const int descriptor = platform::OpenRegularForWriting(path, O_WRONLY | O_CREAT | O_APPEND,
                                                           "cannot open", nullptr);
    if (descriptor < 0) {
        return false;
    }
    FlushAtForkAndExit();
    std::lock_guard<std::mutex> guard(g_lock);
    CloseDescriptor();
    m_descriptor = descriptor;
    return true;
}

void Trace::Close()
{
    std::lock_guard<std::mutex> guard(g_lock);
    CloseDescriptor();
}

void Trace::Append(std::string_view line)
{
    if (m_descriptor < 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    if (m_stopped || m_descriptor < 0) {
        return;
    }
    if (g_holder != this && g_holder != nullptr) {
        g_holder->Flush();
    }
    g_holder = this;
    if (m_written + line.size() + 1 > m_limit) {
        m_stopped = true;
        m_pending += "trace stopped: this process wrote its limit of " + std::to_string(m_limit) +
                     " bytes\n";
        Flush();
        return;
    }
    m_written += line.size() + 1;
    m_pending += line;
    m_pending += '\n';
    if (m_pending.size() >= kPieceSize) {
        Flush();
    }
}

void Trace::FlushAll()
{
    LockAndFlushAll();
    Unlock();
}

void Trace::LockAndFlushAll()
{
    g_lock.lock();
    if (g_holder != nullptr) {
        g_holder->Flush();
    }
}

void Trace::Unlock()
{
    g_lock.unlock();
}

// Called with the lock held.
void Trace::Flush()
{
    if (g_holder == this) {
        g_holder = nullptr;
    }
    std::size_t written = 0;
    while (written < m_pending.size()) {
        const ssize_t count =
            write(m_descriptor, m_pending.data() + written, m_pending.size() - written);
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    m_pending.clear();
}

// Called with the lock held.
void Trace::CloseDescriptor()
{
    if (m_descriptor >= 0) {
        Flush();
        close(m_descriptor);
        m_descriptor = -1;
    }
}

}  // namespace pravik::sim
