#pragma once

#include <stdexcept>
#include <string>

namespace pravik::sim {

// A machine description that cannot be used; the text names the field and the reason.
class MachineError : public std::runtime_error {
public:
    explicit MachineError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace pravik::sim
