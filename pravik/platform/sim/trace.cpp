#include "pravik/platform/sim/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include "pravik/platform/regular_file.h"

namespace pravik::sim {

Trace::~Trace()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
}

bool Trace::Open(const std::string& path)
{
    const int descriptor = platform::OpenRegularForWriting(path, O_WRONLY | O_CREAT | O_APPEND,
                                                           "cannot open", nullptr);
    if (descriptor < 0) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_descriptor >= 0) {
        close(m_descriptor);
    }
    m_descriptor = descriptor;
    return true;
}

void Trace::Close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

void Trace::Append(std::string_view line)
{
    if (m_descriptor < 0) {
        return;
    }
    std::string text(line);
    text.push_back('\n');
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_stopped) {
        return;
    }
    if (m_written + text.size() > m_limit) {
        m_stopped = true;
        text = "trace stopped: this process wrote its limit of " + std::to_string(m_limit) +
               " bytes\n";
    }
    Write(text);
}

void Trace::Write(const std::string& text)
{
    m_written += text.size();
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(m_descriptor, text.data() + written, text.size() - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace pravik::sim
