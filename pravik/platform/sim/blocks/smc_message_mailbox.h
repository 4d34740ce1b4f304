#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/mailbox.h"

namespace pravik::sim {

class GpuRegisterModel;

// The SMC message mailbox of the GPUs from the Varrow generation on and of the APUs from Tezlin
// on (Mailbox): the message in bits 15:0 of MM 0x96, its argument in 0xA5, the answer in bits
// 15:0 of 0x97 (1 OK, 0xFF not OK, 0xFE an unknown message), the answer byte of a success back
// in 0xA5.
//
// Parameters: "mailbox_polls" (reads of 0x97 before the answer, 0), "mailbox_clears_response"
// (a message clears 0x97; the model's choice by default) and "mailbox_answers" ({message:
// response}, 0 never answered), which SetSmcMessageAnswers applies.
Mailbox& AddSmcMessageMailbox(GpuRegisterModel& gpu, bool clearsResponse);
void SetSmcMessageAnswers(Mailbox& smc, GpuRegisterModel& gpu);

inline constexpr std::uint32_t kSmcMessageUnknown = 0xFE;

}  // namespace pravik::sim
