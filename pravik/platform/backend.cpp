#include "pravik/platform/backend.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "pravik/platform/host/host_backend.h"
#include "pravik/platform/sim/sim_backend.h"

namespace pravik::platform {

namespace {

std::atomic<Backend*> g_chosen{nullptr};

std::mutex& SelectionLock()
{
    static std::mutex lock;
    return lock;
}

std::unique_ptr<Backend> BackendFromEnvironment()
{
    const char* machineFile = std::getenv("PRAVIK_MACHINE");
    if (machineFile != nullptr && machineFile[0] != '\0') {
        return sim::MakeBackendFromFile(machineFile);
    }
    return host::MakeBackend();
}

}  // namespace

// Back ends live until the process ends: objects destroyed at exit may still reach them.
Backend& ActiveBackend()
{
    if (Backend* backend = g_chosen.load(std::memory_order_acquire)) {
        return *backend;
    }
    std::lock_guard<std::mutex> guard(SelectionLock());
    if (g_chosen.load(std::memory_order_relaxed) == nullptr) {
        g_chosen.store(BackendFromEnvironment().release(), std::memory_order_release);
    }
    return *g_chosen.load(std::memory_order_relaxed);
}

bool InstallBackend(std::unique_ptr<Backend> backend)
{
    std::lock_guard<std::mutex> guard(SelectionLock());
    if (g_chosen.load(std::memory_order_relaxed) != nullptr) {
        return false;
    }
    g_chosen.store(backend.release(), std::memory_order_release);
    return true;
}

}  // namespace pravik::platform
