#pragma once

#include <functional>

namespace pravik::test {

// Runs body in a forked child which then ends through exit(0), so the library's process-wide
// objects are destroyed as at a normal process end. Returns the child's exit status, or -1
// when it did not exit normally.
int RunInChildProcess(const std::function<void()>& body);

}  // namespace pravik::test
