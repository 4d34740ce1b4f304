// Feeds arbitrary bytes to the check of a simulated chip's state file: the first byte is the
// chip's content size, the rest the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/sim/state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using pravik::sim::StateFile;
    if (size == 0) {
        return 0;
    }
    const std::size_t contentSize = data[0];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const bool accepted = StateFile::Refusal(file, "sync_board", contentSize).empty();
    // Only a header and exactly the content are accepted, and what is accepted encodes back
    // to the same bytes.
    if (accepted && (file.size() != StateFile::kHeaderSize + contentSize ||
                     StateFile::Encode("sync_board", file.subspan(StateFile::kHeaderSize)) !=
                         std::vector<std::uint8_t>(file.begin(), file.end()))) {
        std::abort();
    }
    return 0;
}
