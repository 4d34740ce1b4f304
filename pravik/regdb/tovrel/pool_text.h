#pragma once

#include <cstddef>
#include <string_view>

class TextPool;

// A zero-terminated text kept by a TextPool (or a string literal): a pointer that costs no
// allocation of its own and stays valid as long as the pool. An empty text has no storage.
class PoolText {
public:
    constexpr PoolText() = default;
    // Literals only, so that a text never points at storage that goes away before it.
    template <std::size_t N>
    consteval PoolText(const char (&literal)[N]) : storage(N > 1 ? literal : nullptr)
    {
    }

    // The text, or null when it is empty.
    const char* text() const { return storage; }
    std::string_view view() const { return storage ? std::string_view(storage) : std::string_view(); }
    bool isSet() const { return storage != nullptr; }
    // Same storage: texts kept once and handed out again compare equal this way.
    bool sameAs(PoolText other) const { return storage == other.storage; }

private:
    friend class TextPool;
    explicit PoolText(const char* kept) : storage(kept) {}

    const char* storage = nullptr;
};
