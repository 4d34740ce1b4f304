#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A firmware mailbox (SMC, SMU, BIOS service requests): a message register, argument registers
// and a response register. Writing the message register sends the message with what the
// argument registers hold; its answer is written to the response register (and, on success,
// the script's results to the argument registers) once the response register has been read a
// number of times, at once when that number is 0. Each message follows its script: success,
// "not OK", never answered, or a stale answer (the response register gets back the value it
// held before the message). Whether writing the message clears the old response is a knob.
// The message and the response may be fields of their registers, and of one register; a
// firmware that must be running to answer names the register bits that say it runs, and
// messages sent while it is stopped get no answer; or it names words of its memory whose bit 0
// says it is halted. A mailbox with a request bit sends a message only on a write that sets
// it (the write that clears it again is a plain write). Message data may sit in a memory reached
// through an index/data pair or a window of registers, by byte address of its dwords. Every
// message goes into a log.
//
// The message, argument and response registers are plain registers otherwise.
class Mailbox : public RegisterBlock {
public:
    enum class Answer { kSuccess, kNotOk, kNever, kStale };

    // Bits of a register that the firmware changes once it answers a message with success
    // (a halt's stop-mode bit).
    struct RegisterChange {
        std::uint32_t offset;
        std::uint32_t set = 0;
        std::uint32_t clear = 0;
    };

    // A field of a register that a successful answer moves by step, held within its bits (a
    // DPM state stepped up or down).
    struct FieldStep {
        std::uint32_t offset;
        unsigned low;
        unsigned width;
        int step;
    };

    struct Script {
        Answer answer = Answer::kSuccess;
        std::optional<std::uint32_t> response;  // in place of the layout's value of the answer
        std::vector<std::uint32_t> results;     // to the argument registers, in order, on success
    };

    // A field of a word that a successful answer sets to the message's first argument (a forced
    // level the firmware then reports): a word of the given space, or of the message memory.
    struct ArgumentField {
        std::uint32_t address;
        unsigned low;
        unsigned width;
        IndexedSpace* space = nullptr;
    };
    // Bits of a memory word that the firmware changes once it answers a message with success.
    struct MemoryChange {
        std::uint32_t address;
        std::uint32_t set = 0;
        std::uint32_t clear = 0;
    };

    // The bits of a register that are all set while the firmware runs.
    struct RunBits {
        std::uint32_t offset;
        std::uint32_t bits;
    };

    // Registers from first on that show the memory from address 0.
    struct Window {
        std::uint32_t first;
        std::uint32_t size;  // bytes
    };

    struct Layout {
        std::uint32_t message;  // byte offsets
        std::vector<std::uint32_t> arguments;
        std::uint32_t response;
        std::uint32_t polls = 0;            // reads of the response register before the answer
        std::uint32_t ok = 1;               // response of a success
        std::uint32_t notOk = 0xFF;         // response of a "not OK"
        bool messageClearsResponse = true;  // writing the message sets the response to 0
        std::optional<IndexDataPair::Layout> memoryPair{};
        std::optional<Window> memoryWindow{};
        std::uint32_t messageBits = 0xFFFFFFFF;  // of the message register
        std::uint32_t requestBits = 0;  // of the message register: a write without them sends none
        std::uint32_t responseBits = 0xFFFFFFFF;  // of the response register
        std::optional<RunBits> running{};
        std::vector<std::uint32_t> haltedWords{};  // of the memory: bit 0 set while halted
    };

    struct Message {
        std::uint32_t message;
        std::vector<std::uint32_t> arguments;
    };

    Mailbox(RegisterStore& store, Layout layout);

    // The script of a message; messages without one follow the default script (success
    // unless set).
    void SetScript(std::uint32_t message, Script script) { m_scripts[message] = std::move(script); }
    void SetDefaultScript(Script script) { m_defaultScript = std::move(script); }
    // Scripts of given answers ({message: response}): 0 never answered, the layout's "not OK"
    // or the unknown-message response a failure, any other response a success.
    void SetAnswers(const std::map<std::uint32_t, std::uint32_t>& answers, std::uint32_t unknown);
    // What a successful answer to the message does to the firmware's state, given the message
    // as sent (its arguments).
    using Effect = std::function<void(const Message&)>;
    void SetEffect(std::uint32_t message, Effect effect) { m_effects[message] = std::move(effect); }
    // What a successful answer to the message changes besides the response.
    void SetChanges(std::uint32_t message, std::vector<RegisterChange> changes)
    {
        m_changes[message] = std::move(changes);
    }
    void SetFieldStep(std::uint32_t message, FieldStep step) { m_steps[message] = step; }
    void SetMemoryChanges(std::uint32_t message, std::vector<MemoryChange> changes)
    {
        m_memoryChanges[message] = std::move(changes);
    }
    void SetArgumentField(std::uint32_t message, ArgumentField field)
    {
        m_argumentFields[message] = field;
    }
    const std::vector<Message>& Log() const { return m_log; }
    IndexedStore& Memory() { return m_memory; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    struct Pending {
        std::uint32_t message;
        Script script;
        std::uint32_t previousResponse;
        std::uint32_t polls = 0;
    };

    bool InWindow(std::uint32_t offset) const;
    bool Running();
    std::uint32_t Response() const;
    void SetResponse(std::uint32_t response);
    void Send(std::uint32_t value, std::uint32_t previousResponse);
    void Reply(const Pending& pending);
    void ApplyChanges(std::uint32_t message);
    void SetField(const ArgumentField& field, std::uint32_t value);

    RegisterStore& m_store;
    Layout m_layout;
    std::map<std::uint32_t, Script> m_scripts;
    std::map<std::uint32_t, std::vector<RegisterChange>> m_changes;
    std::map<std::uint32_t, FieldStep> m_steps;
    std::map<std::uint32_t, Effect> m_effects;
    Script m_defaultScript;
    std::map<std::uint32_t, std::vector<MemoryChange>> m_memoryChanges;
    std::map<std::uint32_t, ArgumentField> m_argumentFields;
    std::vector<Message> m_log;
    std::optional<Pending> m_pending;
    IndexedStore m_memory;
    std::optional<IndexDataPair> m_memoryPair;
};

}  // namespace pravik::sim
