#include "tests/support/file_size_limit.h"

#include <signal.h>
#include <sys/resource.h>

#include <stdexcept>

namespace pravik::test {

void LimitFileSizes(std::uint64_t bytes)
{
    // The signal a write past the limit raises would end the process; ignored, the write fails.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("cannot limit the size of files");
    }
}

}  // namespace pravik::test
