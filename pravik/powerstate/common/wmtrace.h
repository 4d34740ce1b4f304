/* The hardware manager's information line, under the including file's kModule. */
#ifndef PRAVIK_POWERSTATE_WMTRACE_H
#define PRAVIK_POWERSTATE_WMTRACE_H

#include "pravik/powerstate/common/wmdiagnostics.h"

#define ZYM_TRACE(text)                                                                            \
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information, \
                  text)

#endif
