#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

#include "pravik/families/shared/mc/edc_monitor.h"

namespace pravik::test {

// The console's key events for as long as it lives: each poll runs onPoll (what happens while
// the console waits), then takes the next queued event (true: Esc released); an empty queue
// answers none. The console counts as attached meanwhile.
class QueuedConsoleKeys {
public:
    explicit QueuedConsoleKeys(std::deque<bool> escapes, std::function<void()> onPoll = {})
        : m_escapes(std::move(escapes)),
          m_onPoll(std::move(onPoll)),
          m_saved(mc::ConsoleEscapeReleased()),
          m_savedAttached(mc::ConsoleAttached())
    {
        mc::ConsoleAttached() = [] { return true; };
        mc::ConsoleEscapeReleased() = [this] {
            ++m_polls;
            if (m_onPoll) {
                m_onPoll();
            }
            if (m_escapes.empty()) {
                return false;
            }
            const bool escape = m_escapes.front();
            m_escapes.pop_front();
            return escape;
        };
    }
    ~QueuedConsoleKeys()
    {
        mc::ConsoleEscapeReleased() = m_saved;
        mc::ConsoleAttached() = m_savedAttached;
    }
    QueuedConsoleKeys(const QueuedConsoleKeys&) = delete;
    QueuedConsoleKeys& operator=(const QueuedConsoleKeys&) = delete;

    std::size_t Polls() const { return m_polls; }

private:
    std::deque<bool> m_escapes;
    std::function<void()> m_onPoll;
    std::function<bool()> m_saved;
    std::function<bool()> m_savedAttached;
    std::size_t m_polls = 0;
};

}  // namespace pravik::test
