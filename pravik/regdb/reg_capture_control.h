#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pravik/regdb/register_evaluator.h"

class CGraphicsDevice;

// The register-capture engine of a device. It evaluates single register expressions on the
// device through the register database of the device's PCI ids, with the memory-mapped,
// configuration and I/O accessors it builds over the device on first use. Building it may
// throw a std::exception, which the device's getter catches.
class CRegCaptureControl {
public:
    // The device is not owned; it owns the control.
    explicit CRegCaptureControl(CGraphicsDevice* device);
    CRegCaptureControl(const CRegCaptureControl&) = delete;
    CRegCaptureControl& operator=(const CRegCaptureControl&) = delete;
    virtual ~CRegCaptureControl();

    // Space kind, byte offset and bit range of the expression (taken in upper case), without
    // touching the hardware. False without a register database.
    virtual bool RetrieveRegisterDetails(const std::string& expression, std::uint32_t* spaceKind,
                                         std::uint32_t* offset, std::uint32_t* fieldStart,
                                         std::uint32_t* fieldEnd);

    // Reads or writes the register the expression names. The evaluator is prepared once: after
    // a failed preparation here every call fails without trying again.
    bool EvaluateRegisterExpression(const std::string& expression, std::uint32_t* offset,
                                    std::uint32_t* value, std::string& valueName, bool* isRead);

    // Makes sure the evaluator exists; a failed preparation here is tried again next time.
    bool PrepareEvaluator();

private:
    // Builds the device accessors and the evaluator over the register database.
    void RunPreparation();

    CGraphicsDevice* m_pDevice;
    // The evaluator with the accessors it was built over; empty until prepared and after a
    // failed preparation.
    std::optional<PreparedEvaluator> m_RegExpEval;
    bool m_bEvaluatorPrepared = false;
};
