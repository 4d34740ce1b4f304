#include "pravik/platform/console_keys.h"

#include <poll.h>
#include <unistd.h>

#include <array>

namespace pravik::platform {

bool ConsoleAttached()
{
    return isatty(STDIN_FILENO) != 0;
}

bool ConsoleKeyTyped(char key)
{
    if (!ConsoleAttached()) {
        return false;
    }
    bool typed = false;
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
        std::array<char, 64> pending;
        const ssize_t got = read(STDIN_FILENO, pending.data(), pending.size());
        if (got <= 0) {
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            typed = typed || pending[static_cast<std::size_t>(i)] == key;
        }
    }
    return typed;
}

}  // namespace pravik::platform
