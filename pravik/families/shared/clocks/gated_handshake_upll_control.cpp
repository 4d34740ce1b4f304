#include "pravik/families/shared/clocks/gated_handshake_upll_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kGatingMode = 15660;
constexpr std::uint32_t kModeMask = 0x3;
constexpr std::uint32_t kModeOne = 0x1;
constexpr std::uint32_t kGatingFields = 15658;
constexpr std::uint32_t kAllFields = 0x3FFF;

constexpr std::uint32_t kModeOneFlag = 0x2;
constexpr std::uint32_t kModeZeroFlag = 0x4;
constexpr std::uint32_t kFieldValueFlag = 0x8;
constexpr std::uint32_t kAllFieldsFlag = 0x10;

struct GatingField {
    std::uint32_t flag;
    std::uint32_t bits;
};

constexpr GatingField kFields[] = {{0x20, 0x7},   {0x40, 0x3000}, {0x80, 0x800},
                                   {0x100, 0x38}, {0x200, 0x1C0}, {0x400, 0x600}};

}  // namespace

bool CLorvikQVXPLLControl::SetQVXClockGating(std::uint32_t flags)
{
    std::uint32_t mode = m_pDevice->MMRegRead32(kGatingMode);
    std::uint32_t fields = m_pDevice->MMRegRead32(kGatingFields);
    const std::uint32_t value = (flags & kFieldValueFlag) != 0 ? 0xFFFFFFFF : 0;
    for (const GatingField& field : kFields) {
        if ((flags & field.flag) != 0) {
            fields = (fields & ~field.bits) | (value & field.bits);
        }
    }
    if ((flags & kAllFieldsFlag) != 0) {
        fields = (fields & ~kAllFields) | (value & kAllFields);
    }
    if ((flags & kModeZeroFlag) != 0) {
        mode &= ~kModeMask;
    } else if ((flags & kModeOneFlag) != 0) {
        mode = (mode & ~kModeMask) | kModeOne;
    }
    m_pDevice->MMRegWrite32(kGatingMode, mode);
    m_pDevice->MMRegWrite32(kGatingFields, fields);
    return true;
}

bool CLorvikQVXPLLControl::GetQVXClockGating(std::uint32_t* flags)
{
    const std::uint32_t mode = m_pDevice->MMRegRead32(kGatingMode) & kModeMask;
    const std::uint32_t fields = m_pDevice->MMRegRead32(kGatingFields);
    std::uint32_t result = 0;
    if (mode == kModeOne) {
        result |= kModeOneFlag;
    } else if (mode == 0) {
        result |= kModeZeroFlag;
    }
    for (const GatingField& field : kFields) {
        if ((fields & field.bits) != 0) {
            result |= field.flag;
        }
    }
    *flags = result;
    return true;
}
