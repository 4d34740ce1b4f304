#include "pravik/platform/host/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pravik/platform/platform_errors.h"
#include "pravik/platform/problems.h"

namespace pravik::platform::host {

HostFiles& HostFiles::Instance()
{
    static HostFiles* files = new HostFiles;
    return *files;
}

bool HostFiles::WritesAllowed()
{
    static const bool allowed = [] {
        const char* setting = std::getenv("PRAVIK_HOST_WRITES");
        return setting != nullptr && std::strcmp(setting, "1") == 0;
    }();
    return allowed;
}

void HostFiles::LogOnce(const std::string& text)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_logged.insert(text).second) {
            return;
        }
    }
    ReportProblem("HostToolsDriver - " + text);
}

std::uint32_t HostFiles::RefuseWrite(const std::string& path)
{
    LogOnce("write to " + path + " refused : writes to the host's hardware need PRAVIK_HOST_WRITES=1");
    return kErrorAccessDenied;
}

int HostFiles::Open(const std::string& path, bool write, bool logMissing, std::uint32_t* error)
{
    std::map<std::string, int>& cache = write ? m_writers : m_readers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = cache.find(path);
        if (found != cache.end()) {
            return found->second;
        }
    }
    const int descriptor = open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (descriptor < 0) {
        const int reason = errno;
        *error = reason == ENOENT || reason == ENODEV || reason == ENXIO ? kErrorFileNotFound
                 : reason == EACCES || reason == EPERM                   ? kErrorAccessDenied
                                                                         : kErrorGenFailure;
        if (*error != kErrorFileNotFound || logMissing) {
            LogOnce("cannot open " + path + " : " + std::strerror(reason));
        }
        return -1;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    const auto [where, added] = cache.emplace(path, descriptor);
    if (!added) {
        close(descriptor);
    }
    return where->second;
}

}  // namespace pravik::platform::host
