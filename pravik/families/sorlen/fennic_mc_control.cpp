/*
 * Gives the Jostra control another register table and layout, and overrides only copying and the
 * help text.
 */
#include "pravik/families/sorlen/fennic_mc_control.h"

#include <algorithm>
#include <iterator>

using namespace sorlen_mc;

namespace {

const char* const kDelayHelp[] = {
    "  -mcwdlywck=<0-f>  Set wck delay for GDDR5 strobe",
    "  -mcwdlywdq=<0-f>  Set wdq delay for GDDR5 strobe",
};

}  // namespace

CFennicMcControl::CFennicMcControl(CGraphicsDevice* device)
    : CSorlenMcControl(device, kFennicTable, FennicLayout())
{
}

std::unique_ptr<CMcControl> CFennicMcControl::Clone()
{
    // The constructor sets up table and layout again, so the memory type name is what is copied by
    // hand.
    auto copy = std::make_unique<CFennicMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

bool CFennicMcControl::Help(std::uint32_t)
{
    PrintHelpWith(kDelayHelp);
    return true;
}
