#pragma once

#include <cstdint>
#include <functional>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// The BIOS service request of an APU's SMU from the Calvik generation on, in the SMU's space: a
// write of the request register that inverts bit 0 requests the service in bits 16:1, and the
// status register reads ready (bit 1) and, once a request was answered, done (bit 0). The
// request's other bits read back as written.
class SmuServiceRequest : public RegisterBlock {
public:
    struct Layout {
        std::uint32_t request;
        std::uint32_t status;
    };
    // The Calvik generation's registers and the Moxen generation's.
    static constexpr Layout kCalvik = {0xE0003000, 0xE0003004};
    static constexpr Layout kMoxen = {0xC2100000, 0xC2100004};

    // Called with the index of each service requested; answers whether the SMU reports it done.
    using Serve = std::function<bool(std::uint32_t)>;

    SmuServiceRequest(RegisterStore& store, Serve serve, const Layout& layout);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Serve m_serve;
    Layout m_layout;
    bool m_done = false;
};

}  // namespace pravik::sim
