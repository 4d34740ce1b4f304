#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace pravik::platform::host {

// The host files the stand-in tools driver reads and writes, opened once and kept open. A file
// that is missing or denied is logged once, naming the file and the reason.
class HostFiles {
public:
    static HostFiles& Instance();

    // An open descriptor, or -1 with *error kErrorFileNotFound, kErrorAccessDenied or
    // kErrorGenFailure. A missing file is logged only when logMissing.
    int Open(const std::string& path, bool write, bool logMissing, std::uint32_t* error);

    // Whether PRAVIK_HOST_WRITES=1 allows writes to the hardware.
    static bool WritesAllowed();
    // The refusal of a write, logged once per path; returns kErrorAccessDenied.
    std::uint32_t RefuseWrite(const std::string& path);
    // Logs the text once.
    void LogOnce(const std::string& text);

private:
    std::mutex m_lock;
    std::map<std::string, int> m_readers;
    std::map<std::string, int> m_writers;
    std::set<std::string> m_logged;
};

}  // namespace pravik::platform::host
