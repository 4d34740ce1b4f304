#pragma once

#include <cstdint>

// Pins the calling thread to one processor (index mod 32) for its scope, unless noPin, and then
// sets the thread's affinity to the process affinity mask.
class ThreadPin {
public:
    ThreadPin(std::uint32_t processorIndex, bool noPin);
    ~ThreadPin();

    ThreadPin(const ThreadPin&) = delete;
    ThreadPin& operator=(const ThreadPin&) = delete;

private:
    bool m_pinned = false;
    std::uint64_t m_processMask = 0;
};
