/* The Calvik SMU: its registers behind the index/data pair and its message mailbox. */
#include "pravik/powerstate/calvik_hwmgr.h"
#include "pravik/powerstate/smu_mailbox.h"
#include "pravik/powerstate/wmregaccess.h"

#define kArgument 0xE0003040u
#define kAllBits 0xFFFFFFFFu

enum {
    kSmuIndex = 0x82,
    kMessage = 0x8B,
    kResponse = 0x8C

};

uint32_t ZylCalvik_ReadSmu(ZYM_HwMgr* hwMgr, uint32_t address)
{
    return ZYM_ReadIndirectRegister(hwMgr, kSmuIndex, address);
}

void ZylCalvik_WriteSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t value)
{
    ZYM_WriteIndirectRegister(hwMgr, kSmuIndex, address, value);
}

void ZylCalvik_ChangeSmu(ZYM_HwMgr* hwMgr, uint32_t address, uint32_t clear, uint32_t set)
{
    ZylCalvik_WriteSmu(hwMgr, address, (ZylCalvik_ReadSmu(hwMgr, address) & ~clear) | set);
}

/* The response is not cleared first: the SMU clears it when the message is written. */
WM_Result ZylCalvik_SendMessage(ZYM_HwMgr* hwMgr, uint32_t message)
{
    (void)ZYM_ReadRegister(hwMgr, kMessage);
    ZYM_WriteRegister(hwMgr, kMessage, message);
    return ZylSmuMailbox_ResultOf(ZylSmuMailbox_AwaitResponseAt(hwMgr, kResponse, kAllBits));
}

WM_Result ZylCalvik_SendMessageWithArgument(ZYM_HwMgr* hwMgr, uint32_t message, uint32_t argument)
{
    (void)ZylCalvik_ReadSmu(hwMgr, kArgument);
    ZylCalvik_WriteSmu(hwMgr, kArgument, argument);
    return ZylCalvik_SendMessage(hwMgr, message);
}
