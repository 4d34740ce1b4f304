/* The PCI Express steps of the closing lists of sets A and D: the link-speed change (with the
 * third speed's preparation and the link retraining) and the port settings (power states and
 * clock requests). The sets differ in where the port, root and link registers live. */
#ifndef PRAVIK_ASICINIT_NEXIL_PCIE_STEPS_H
#define PRAVIK_ASICINIT_NEXIL_PCIE_STEPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

typedef struct NexilPcieLayout {
    /* Port register n is indexed register (pair 14) portBase + n. */
    uint32_t portBase;
    uint32_t (*readRoot)(Nexil_Context* context, uint32_t reg);
    void (*writeRoot)(Nexil_Context* context, uint32_t reg, uint32_t value);
    /* Link register reg of side 0 or 1. */
    uint32_t (*readLink)(Nexil_Context* context, int side, uint32_t reg);
    void (*writeLink)(Nexil_Context* context, int side, uint32_t reg, uint32_t value);
    /* Bytes of the link-control accesses that set bit 9 before the third speed (2 or 4). */
    uint32_t linkControlWidth;
    /* The set's clock-request registers, once every upstream port supports them. */
    void (*enableClockRequests)(Nexil_Context* context);
} NexilPcieLayout;

/* The link-speed step: 1 when the engine is not idle, a configuration access or a wait fails,
 * or the forced speed was not reached; else 0. */
uint32_t Nexil_PcieLinkSpeedStep(Nexil_Context* context, const NexilPcieLayout* layout);
/* The port-settings step (only with capability bit 8): 1 when a configuration access fails. */
uint32_t Nexil_PciePortSettingsStep(Nexil_Context* context, const NexilPcieLayout* layout);
/* A port register's bits cleared and set, written only when it changes. */
void Nexil_UpdatePortRegister(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg,
                              uint32_t clear, uint32_t set);

#ifdef __cplusplus
}
#endif

#endif
