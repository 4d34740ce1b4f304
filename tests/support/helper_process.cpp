/*
 * Keeps a forked child alive between two pipes: the first brings back one byte, 'y' or 'n', from
 * the setup callback, and closing the second, which carries no data, lets the child end. The
 * constructor blocks until that byte or end of file arrives.
 */
#include "tests/support/helper_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace pravik::test {

HelperProcess::HelperProcess(const std::function<bool()>& setup)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) {
        throw std::runtime_error("pipe");
    }
    m_child = fork();
    if (m_child == 0) {
        close(ready[0]);
        // With its own copy of the write end open, the child would never read end of file.
        close(release[1]);
        const char signal = setup() ? 'y' : 'n';
        char ignored = 0;
        const bool told = write(ready[1], &signal, 1) == 1;
        // Returns at end of file, when the parent closes its end.
        while (told && read(release[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    // Once this copy is closed, a child that dies before answering ends the read below with 0
    // bytes, so m_ready stays false.
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    char signal = 0;
    m_ready = m_child > 0 && read(ready[0], &signal, 1) == 1 && signal == 'y';
    close(ready[0]);
}

HelperProcess::~HelperProcess()
{
    Release();
}

void HelperProcess::Release()
{
    if (m_release >= 0) {
        close(m_release);
        m_release = -1;
    }
    if (m_child > 0) {
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
    }
}

}  // namespace pravik::test
