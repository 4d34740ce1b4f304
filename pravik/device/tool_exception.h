#pragma once

#include <exception>
#include <string>

// The library's own exception: carries a message text.
class CToolException : public std::exception {
public:
    explicit CToolException(const char* text);

    const char* what() const noexcept override;

private:
    std::string message;
};
