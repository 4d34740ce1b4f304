#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pravik::sim {

// Registers of a simulated GPU that behave: a set of 32-bit registers by byte offset in the
// GPU's register space. A block claims the offsets it serves when it is built; the GPU model
// sends a dword access to the block that serves its offset, whichever path it came by (the BAR
// directly or an index/data pair), and writes the trace line itself. The model refuses two
// blocks that claim one offset unless just one of them is an overlay: a block whose claims lie
// over the others', and which may say that it serves more than it claims (a chip that is off
// answers for every register).
class RegisterBlock {
public:
    // Byte offsets of dwords, first to last, both included.
    struct Run {
        std::uint32_t first;
        std::uint32_t last;
    };

    virtual ~RegisterBlock() = default;
    // Whether the block answers an access to the offset now: by default, whether it claimed it.
    virtual bool Serves(std::uint32_t offset) const;
    // Whether Serves may answer offsets the block did not claim: an overlay that does is asked
    // before the claims are looked up, any other block after.
    virtual bool AnswersUnclaimed() const { return false; }
    // What such a block's Serves answers for an offset its claims do not hold (the model looks
    // those up in its table): by default Serves itself.
    virtual bool ServesUnclaimed(std::uint32_t offset) const { return Serves(offset); }
    virtual std::uint32_t Read(std::uint32_t offset) = 0;
    virtual void Write(std::uint32_t offset, std::uint32_t value) = 0;
    // The bits of a claimed register that the block shows in place of what the plain registers
    // hold (status it computes): a start value with them set would never be seen.
    virtual std::uint32_t HiddenBits(std::uint32_t /*offset*/) const { return 0; }

    const std::vector<Run>& Claims() const { return m_claims; }
    // The lowest offset both blocks claim, none when they share none.
    std::optional<std::uint32_t> SharedOffset(const RegisterBlock& other) const;
    // The block's class name, for errors.
    std::string Name() const;

protected:
    void Claim(std::uint32_t offset) { Claim(offset, offset); }
    void Claim(std::uint32_t first, std::uint32_t last);
    void ClaimAll(const RegisterBlock& other);

private:
    std::vector<Run> m_claims;
};

// The GPU's plain registers, which read back what was written, without trace lines: where a
// block keeps the registers it only watches (a select register, a request register's other bits).
class RegisterStore {
public:
    virtual std::uint32_t Peek(std::uint32_t offset) = 0;
    virtual void Poke(std::uint32_t offset, std::uint32_t value) = 0;

protected:
    ~RegisterStore() = default;
};

}  // namespace pravik::sim
