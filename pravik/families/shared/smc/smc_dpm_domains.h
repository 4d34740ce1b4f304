#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CGraphicsDevice;

// A field of an SMC word.
struct SmcDpmField {
    std::uint32_t address;
    unsigned low;
    unsigned width;
};

// How a level's record shows in its description.
enum class SmcDpmLevelText { kClock, kTwoClocks, kLinkValue };

// Where the SMC firmware keeps one DPM domain's state and the messages that change it; a
// domain without a label has no DPM (domain 2, the voltage levels, is described apart). A
// message of 0 is one the domain does not have.
struct SmcDpmDomain {
    struct Bits {
        const char* label = nullptr;  // in the status report
        unsigned enableBit = 0;       // of the layout's enable word
        std::optional<unsigned> forcedBit{};
    };
    struct Fields {
        SmcDpmField count{};
        SmcDpmField activeMask{};
        SmcDpmField current{};
    };
    struct Messages {
        std::uint32_t enable = 0;
        std::uint32_t disable = 0;
        // Takes the edited mask (domains with a forced bit), else the level's bit alone.
        std::uint32_t activate = 0;
        std::uint32_t force = 0;
        std::uint32_t unforce = 0;
    };
    // The status word (bits 31:8 its state; 0 none), and the level records.
    struct Levels {
        std::uint32_t statusWord = 0;
        std::uint32_t first = 0;
        std::uint32_t bytes = 0;
        SmcDpmLevelText text = SmcDpmLevelText::kClock;
        // The low bits of the active mask an edited mask starts from.
        unsigned editedMaskBits = 8;
    };

    Bits bits{};
    Fields fields{};
    Messages messages{};
    Levels levels{};
};

// The voltage levels of domain 2: their count (at most mostLevels), the current VID and the
// level records, whose voltage code (25 x 10 uV a step) sits from codeShift up.
struct SmcDpmVoltageLevels {
    SmcDpmField count;
    std::uint32_t mostLevels;
    SmcDpmField vid;
    std::uint32_t firstLevel;
    std::uint32_t levelBytes;
    unsigned codeShift;
};

struct SmcDpmLayout {
    const char* owner;  // starts the Debug lines ("<owner>::ForceDPMState() : ...")
    std::uint32_t enables;
    std::span<const SmcDpmDomain> domains;  // by domain number
    std::span<const std::uint32_t> reportOrder;
    SmcDpmVoltageLevels voltage;
    // MHz per clock count of a level record.
    double megahertzPerCount;
};

// The DPM of an SMC that runs it over numbered domains (0 SCLK, 2 the voltage levels, then the
// multimedia clocks): every operation reads the firmware's state in SMC space afresh and acts
// through SMC messages; a stopped SMC refuses with a Debug line. The unsigned answers are 0 yes
// (or done) and 1 no (or failed); ForceDPMState gives 2 for a domain without a force message.
class CSmcDpmDomains {
public:
    static constexpr std::uint32_t kVoltageDomain = 2;

    CSmcDpmDomains(CGraphicsDevice* device, const SmcDpmLayout& layout);

    bool IsDPMDomainSupported(std::uint32_t domain) const;
    bool IsDPMEnabled(std::uint32_t domain);
    // 0 while DPM runs for a domain with a forced bit; 1 otherwise.
    std::uint32_t GetDPMStatus(std::uint32_t domain);
    // Bits 31:8 of the domain's status word.
    bool GetDPMDomainState(std::uint32_t domain, std::uint32_t* value);
    // Disabling a domain with a forced level releases it first.
    bool EnableDPM(std::uint32_t domain, bool enable);
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain);
    // Of domain 2, the last level whose voltage is the current VID's.
    std::uint32_t GetCurrentDPMState(std::uint32_t domain);
    bool IsDpmStateActive(std::uint32_t domain, std::uint32_t level);
    // Domains with a forced bit take a new mask; the others can only activate a level (that
    // level alone).
    bool SetDpmStateActive(std::uint32_t domain, std::uint32_t level, bool active);
    // The level counted from the lowest active level.
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t level);
    std::uint32_t UnForceDPMState(std::uint32_t domain);
    std::uint32_t IsForcedDPMState(std::uint32_t domain);
    // The level's clock in MHz ("%.02f"; two clocks "a | b"), domain 2 its voltage in volts
    // ("%.03f"), a link value as a number.
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t level, char* buffer,
                                std::uint32_t size);
    // Each reported domain ON or OFF, then its levels with their descriptions, whether active
    // and which is current.
    std::string StatusReport();
    // The report cut to the buffer; false without one.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size);

private:
    const SmcDpmDomain* MapOf(std::uint32_t domain) const;
    bool SmcRunning(const char* operation);
    std::uint32_t ReadSmc(std::uint32_t address);
    std::uint32_t ReadField(const SmcDpmField& field);
    bool Send(std::uint32_t message);
    bool SendWithArgument(std::uint32_t message, std::uint32_t argument);
    std::uint32_t CurrentVoltageLevel();
    std::uint32_t VoltageCode(std::uint32_t level);
    std::string LevelDescription(std::uint32_t domain, std::uint32_t level);
    std::string Clock(std::uint32_t address);

    CGraphicsDevice* m_pDevice;
    const SmcDpmLayout& m_layout;
};
