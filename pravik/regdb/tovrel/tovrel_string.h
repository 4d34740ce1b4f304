#pragma once

#include <memory>
#include <string_view>

// An owned, zero-terminated 8-bit text; an empty text has no storage.
class String {
public:
    String() = default;
    explicit String(std::string_view text) { set(text); }
    String(const String& other) { set(other.view()); }
    String& operator=(const String& other);
    String(String&&) noexcept = default;
    String& operator=(String&&) noexcept = default;
    ~String() = default;

    // Replaces the text; an empty view leaves the string empty.
    void set(std::string_view text);

    // The text, or null when the string is empty.
    const char* text() const { return storage.get(); }
    std::string_view view() const;
    bool isSet() const { return storage != nullptr; }

private:
    std::unique_ptr<char[]> storage;
};
