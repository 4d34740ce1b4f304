/*
 * Exchanges messages with an SMU through hardware registers, in two ways. With a response
 * register, a caller sets an argument, waits for the response bits to leave 0 and turns the raw
 * answer into a WM_Result. With a handshake, request and status bits pace each message instead.
 * Nothing is kept here between calls: the state is in the registers.
 */
#include "pravik/powerstate/common/smu_mailbox.h"

#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "smu_mailbox";

enum {
    kResponseBits = 0xFFFF,
    kRequestBit = 1u << 0,
    kAcknowledgeBit = 1u << 0,
    kDoneBit = 1u << 1,
    kMessageShift = 1,
    kMessageBits = 0xFF
};

void ZylSmuMailbox_SetArgument(ZYM_HwMgr* hwMgr, uint32_t argument)
{
    ZYM_WriteRegister(hwMgr, SmuMailbox_ArgumentRegister, argument);
}

uint32_t ZylSmuMailbox_AwaitResponse(ZYM_HwMgr* hwMgr)
{
    return ZylSmuMailbox_AwaitResponseAt(hwMgr, SmuMailbox_ResponseRegister, kResponseBits);
}

uint32_t ZylSmuMailbox_AwaitResponseAt(ZYM_HwMgr* hwMgr, uint32_t responseRegister,
                                       uint32_t responseBits)
{
    ZYM_WaitForRegisterUnequal(hwMgr, responseRegister, 0, responseBits);
    return ZYM_ReadRegister(hwMgr, responseRegister);
}

WM_Result ZylSmuMailbox_ResultOf(uint32_t response)
{
    /* Only 0xFE and 0xFF in the low 16 bits answer failed; every other value, 0 included, takes
       the default, whereas ZylSmuMailbox_OkResult accepts nothing but 1. */
    switch (response & kResponseBits) {
    case SmuMailbox_Failed:
        WM_AssertionFailed("FALSE", "SMC failed to handle the message!", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    case SmuMailbox_Unknown:
        WM_AssertionFailed("FALSE", "Unknown message!", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    default:
        return WM_Result_OK;
    }
}

WM_Result ZylSmuMailbox_OkResult(uint32_t response)
{
    return response == SmuMailbox_Ok ? WM_Result_OK : WM_Result_Failed;
}

void ZylSmuMailbox_Request(ZYM_HwMgr* hwMgr, const SmuMailbox_Handshake* mailbox, uint32_t message)
{
    ZYM_WaitOnRegister(hwMgr, mailbox->status, kDoneBit, kDoneBit);
    /* Message 0x12 is written as 0x25: shifted to 0x24, then request bit 0 set. Bits above the low
       8 are dropped. */
    ZYM_WriteRegister(hwMgr, mailbox->request,
                      (message & kMessageBits) << kMessageShift | kRequestBit);
    ZYM_WaitOnRegister(hwMgr, mailbox->request, kRequestBit, kRequestBit);
    ZYM_WaitOnRegister(hwMgr, mailbox->status, kAcknowledgeBit, kAcknowledgeBit);
}

void ZylSmuMailbox_SendWithHandshake(ZYM_HwMgr* hwMgr, const SmuMailbox_Handshake* mailbox,
                                     uint32_t message)
{
    ZylSmuMailbox_Request(hwMgr, mailbox, message);
    ZYM_WaitOnRegister(hwMgr, mailbox->status, kDoneBit, kDoneBit);
    /* The same message with bit 0 clear, 0x24 for message 0x12. */
    ZYM_WriteRegister(hwMgr, mailbox->request, (message & kMessageBits) << kMessageShift);
}
