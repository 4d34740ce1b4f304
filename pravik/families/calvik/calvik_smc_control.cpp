#include "pravik/families/calvik/calvik_smc_control.h"

#include "pravik/device/graphics_device.h"

namespace {

constexpr CSMCMailboxControl::Registers kCalvikRegisters = {
    .ramIndex = 0,
    .ramData = 0,
    .singleAccess = 0,
    .autoIncrement = 0,
    .autoIncrementBit = 0,
    .message = 0x8D,
    .messageBits = 0xFFFFFFFF,
    .response = 0x8E,
    .responseShift = 0,
    .responseMask = 0xFFFFFFFF,
    .firstMessage = 0,
    .lastMessage = 0xFFFFFFFF,
    .polls = 3000,
    .headerAddress = 0,
    .blockAddressBits = 0,
};

constexpr CSMCMailboxControl::Layout kCalvikSmc = {
    .name = "CCalvikSMCControl",
    .headerWords = 0,
    .softRegisterWords = 0,
    .cacStatusRegister = 0,
    .timeoutNamesMessage = false,
    .registers = &kCalvikRegisters,
};

constexpr std::uint32_t kCommandOption = 0xE000302C;

}  // namespace

CCalvikSMCControl::CCalvikSMCControl(CGraphicsDevice* device)
    : CSMCMessageOnlyControl(device, kCalvikSmc)
{
}

bool CCalvikSMCControl::set_cmd_option(std::uint32_t option)
{
    m_pDevice->SMUINDConfigRegWrite32(kCommandOption, option);
    return true;
}

bool CCalvikSMCControl::ReadSMCRAM(std::uint32_t /*address*/, std::uint32_t* value)
{
    *value = 0;
    return true;
}

bool CCalvikSMCControl::GetSMCStatusWord(std::uint32_t* value)
{
    *value = 0;
    return false;
}

bool CCalvikSMCControl::get_time_in_ulv(std::uint32_t* time)
{
    *time = 0;
    return false;
}
