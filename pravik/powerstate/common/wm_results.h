/* Result codes of every operation of the power-state library and its host functions. */
#ifndef PRAVIK_POWERSTATE_WM_RESULTS_H
#define PRAVIK_POWERSTATE_WM_RESULTS_H

#include <stdint.h>

typedef uint32_t WM_Result;

enum {
    WM_Result_OK = 1,
    WM_Result_Failed = 2,
    /* Not provided by this back end or controller, or a value it does not handle. */
    WM_Result_NotImplemented = 3,
    WM_Result_BadInput = 7,
    /* A master table's predicates answered differently in the two construction passes. */
    WM_Result_TableChanged = 9,
    /* The device's family has no back end. */
    WM_Result_NotSupported = 10,
    WM_Result_OutOfMemory = 12,
    /* The thermal controller has no temperature to give (the internal default without an
     * external alert input). */
    WM_Result_NoTemperature = 13,
    /* A task ends its table now; not an error. */
    WM_Result_StopTable = 19,
    /* The video BIOS has no such table. */
    WM_Result_TableNotPresent = 20,
    WM_Result_OutOfRange = 24
};

#endif
