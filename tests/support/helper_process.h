#pragma once

#include <sys/types.h>

#include <functional>

namespace pravik::test {

// A forked process that runs setup, reports whether it succeeded, and then stays until
// Release() (or the end of the object): whatever setup opened or locked stays held meanwhile.
class HelperProcess {
public:
    explicit HelperProcess(const std::function<bool()>& setup);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Whether setup returned true.
    bool Ready() const { return m_ready; }
    // Lets the process end and waits for it.
    void Release();

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_ready = false;
};

}  // namespace pravik::test
