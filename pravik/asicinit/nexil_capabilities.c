/* The capability bits of the context, which every part of the library asks. */
#include "pravik/asicinit/nexil_context.h"

/* Treats the chip's capability words as one array of bits: a bit lives in word bit / 32 at
   position bit % 32, so bit 74 is bit 10 of word 2. Numbers past the last word read as clear, and
   writes to them are dropped. */
int Nexil_HasCap(const Nexil_Context* context, uint32_t bit)
{
    return bit < 32 * NEXIL_CAPABILITY_WORDS &&
           (context->chip.caps[bit / 32] & (1u << (bit % 32))) != 0;
}

void Nexil_SetCap(Nexil_Context* context, uint32_t bit)
{
    if (bit < 32 * NEXIL_CAPABILITY_WORDS) {
        context->chip.caps[bit / 32] |= 1u << (bit % 32);
    }
}

void Nexil_ClearCap(Nexil_Context* context, uint32_t bit)
{
    if (bit < 32 * NEXIL_CAPABILITY_WORDS) {
        context->chip.caps[bit / 32] &= ~(1u << (bit % 32));
    }
}

/* Any non-zero value sets the bit. */
void Nexil_SetCapTo(Nexil_Context* context, uint32_t bit, int on)
{
    if (on) {
        Nexil_SetCap(context, bit);
    } else {
        Nexil_ClearCap(context, bit);
    }
}

int Nexil_HasGenerationABC(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_SET_A) || Nexil_HasCap(context, NEXIL_CAP_SET_B) ||
           Nexil_HasCap(context, NEXIL_CAP_SET_C);
}
