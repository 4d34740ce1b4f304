/* pravik: register expressions of the register database (regdb_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_REGDB_H
#define PRAVIK_FRAME_PRAVIK_REGDB_H

#include "pravik/frame/pravik_types.h"

/* Register expressions of the device's register database, of the form
   SPACE:REGISTER(instance).FIELD[high:low]=value with every part but the register optional.
   The evaluation reads the register and gives its byte offset, the register or field value
   and the field value's name (size - 1 characters at most, terminated; nothing for size 0)
   with *isRead 1, or writes the value with *isRead 0. The details are the space kind, byte
   offset and first and last bit, without touching the hardware. 3 on a device without
   register capture. "-" separates tokens, so a number or value written with a minus sign
   (REG[-1:0], REG(-1), REG=-1) is refused with 1. */
PRAVIK_API ExportResult PRAVIK_EvaluateRegisterExpression(DeviceHandle handle,
                                                          const char* expression,
                                                          uint32_t* offset, uint32_t* value,
                                                          uint32_t* isRead, char* valueName,
                                                          uint32_t valueNameSize);
PRAVIK_API ExportResult PRAVIK_RetrieveRegisterDetails(DeviceHandle handle, const char* expression,
                                                       uint32_t* space, uint32_t* offset,
                                                       uint32_t* fieldStart, uint32_t* fieldEnd);

#endif /* PRAVIK_FRAME_PRAVIK_REGDB_H */
