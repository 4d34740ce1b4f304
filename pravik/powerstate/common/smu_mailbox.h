/* The message mailboxes of the SMUs. Those with a 16-bit response: the message in 0x94, the
 * answer in bits 0..15 of 0x95 (0 until the SMU has answered), an argument in 0xA4. Those with
 * a handshake: the message in bits 8:1 of a request register whose bit 0 requests it, and a
 * status register whose bit 0 acknowledges the request and whose bit 1 says the SMU is done. */
#ifndef PRAVIK_POWERSTATE_SMU_MAILBOX_H
#define PRAVIK_POWERSTATE_SMU_MAILBOX_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SmuMailbox_MessageRegister = 0x94,
    SmuMailbox_ResponseRegister = 0x95,
    SmuMailbox_ArgumentRegister = 0xA4
};

/* Answers of the SMU. */
enum { SmuMailbox_Ok = 1, SmuMailbox_Unknown = 0xFE, SmuMailbox_Failed = 0xFF };

void ZylSmuMailbox_SetArgument(ZYM_HwMgr* hwMgr, uint32_t argument);
/* Waits until bits 0..15 of the response are non-zero (the host's time limit) and answers
 * the response register. */
uint32_t ZylSmuMailbox_AwaitResponse(ZYM_HwMgr* hwMgr);
/* The same wait on another SMU's response register and its response bits. */
uint32_t ZylSmuMailbox_AwaitResponseAt(ZYM_HwMgr* hwMgr, uint32_t responseRegister,
                                       uint32_t responseBits);
/* 2 for an answer of 0xFF (the message failed) or 0xFE (unknown), each reported; else 1. */
WM_Result ZylSmuMailbox_ResultOf(uint32_t response);
/* 1 for an answer of 1, else 2, nothing reported. */
WM_Result ZylSmuMailbox_OkResult(uint32_t response);

typedef struct SmuMailbox_Handshake {
    uint32_t request; /* register */
    uint32_t status;
} SmuMailbox_Handshake;

/* Waits until the previous message is done, requests the message, waits until the request
 * shows and the SMU has acknowledged it. Every wait is the host's. */
void ZylSmuMailbox_Request(ZYM_HwMgr* hwMgr, const SmuMailbox_Handshake* mailbox, uint32_t message);
/* The request, then waits until the SMU is done and withdraws the request. */
void ZylSmuMailbox_SendWithHandshake(ZYM_HwMgr* hwMgr, const SmuMailbox_Handshake* mailbox,
                                     uint32_t message);

#ifdef __cplusplus
}
#endif

#endif
