#include "pravik/regdb/tovrel/tovrel_string.h"

#include <cstring>

String& String::operator=(const String& other)
{
    if (this != &other) {
        set(other.view());
    }
    return *this;
}

void String::set(std::string_view text)
{
    if (text.empty()) {
        storage.reset();
        return;
    }
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    storage = std::move(copy);
}

std::string_view String::view() const
{
    return storage ? std::string_view(storage.get()) : std::string_view();
}
