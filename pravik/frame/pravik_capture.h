/* pravik: register capture and ring-oscillator capture (capture_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_CAPTURE_H
#define PRAVIK_FRAME_PRAVIK_CAPTURE_H

#include "pravik/frame/pravik_types.h"

/* Results: 0 success; 1 the engine refused, or a command or item it does not know; 3 the NULL
   handle, an unknown one or a device without the engine (which leaves "Register capture not
   supported on this device" or "RO Capture control not supported on this device" as the last
   error message). Loading the input file first empties the last error message; the input file,
   golden file and report exports leave the engine's reason there when they fail.

   Register capture: load the input file (ZRI), name the log, command 1 starts a capture (the
   memory vendor, type and size as PRAVIK_MC_GetConfig gives them go into the log), 3 takes a
   sample, 2 flushes and 4 closes the log (both 1 when no log is open); then load a golden file
   (ZRG) and generate the CSV report from a log, or dump a log as text. Configuration item 1 is
   the application's version text. */
PRAVIK_API ExportResult PRAVIK_RegCaptureLoadInputFile(DeviceHandle handle, const char* path,
                                                       uint32_t flag);
PRAVIK_API ExportResult PRAVIK_RegCaptureControl(DeviceHandle handle, uint32_t command);
PRAVIK_API ExportResult PRAVIK_RegCaptureOutput(DeviceHandle handle, const char* logPath);
PRAVIK_API ExportResult PRAVIK_RegCaptureDumpLogFile(DeviceHandle handle, const char* logPath,
                                                     const char* textPath);
PRAVIK_API ExportResult PRAVIK_RegCaptureLoadGoldenFile(DeviceHandle handle, const char* path);
PRAVIK_API ExportResult PRAVIK_RegCaptureGenerateReport(DeviceHandle handle, const char* logPath,
                                                        const char* reportPath);
PRAVIK_API ExportResult PRAVIK_RegCaptureSetConfig(DeviceHandle handle, uint32_t item,
                                                   const char* text);

/* Ring-oscillator capture: the ROS types and RO instances of the definition files, their
   configurations and enable counts, readouts, and one CSV log per enabled type in the output
   directory (command 1 starts the logs, 2 flushes, 3 adds a record stamped with the text, 4
   closes; another command returns 1 with an Error line). Names are copied cut and terminated
   into size bytes (size 0 returns 1). An enable, raw or format argument is true only when it
   is 1. PRAVIK_RO_UpdateROSInstanceData sets the configuration and enable count of the type,
   then reads it out. */
PRAVIK_API ExportResult PRAVIK_RO_SetOutputDirectory(DeviceHandle handle, const char* directory);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeCount(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeInfo(DeviceHandle handle, uint32_t type,
                                                 uint32_t* typeId, char* name, uint32_t size);
PRAVIK_API ExportResult PRAVIK_RO_EnableROSType(DeviceHandle handle, uint32_t type,
                                                uint32_t enable);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfigCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t* count);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfigName(DeviceHandle handle, uint32_t type,
                                                       uint32_t configId, char* name,
                                                       uint32_t size);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeConfig(DeviceHandle handle, uint32_t type,
                                                   uint32_t* configId, uint32_t* value);
PRAVIK_API ExportResult PRAVIK_RO_SetROSTypeConfig(DeviceHandle handle, uint32_t type,
                                                   uint32_t configId);
PRAVIK_API ExportResult PRAVIK_RO_GetROSTypeEnableCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t* enableCount, uint32_t* minimum,
                                                        uint32_t* maximum);
PRAVIK_API ExportResult PRAVIK_RO_SetROSTypeEnableCount(DeviceHandle handle, uint32_t type,
                                                        uint32_t enableCount);
PRAVIK_API ExportResult PRAVIK_RO_CaptureFormat(DeviceHandle handle, uint32_t format);
PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceCount(DeviceHandle handle, uint32_t* count);
PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceInfo(DeviceHandle handle, uint32_t instance,
                                                     uint32_t* id, char* name, uint32_t size,
                                                     double* x, double* y);
PRAVIK_API ExportResult PRAVIK_RO_GetROSInstanceData(DeviceHandle handle, uint32_t instance,
                                                     uint32_t raw, double* value);
PRAVIK_API ExportResult PRAVIK_RO_UpdateROSInstanceData(DeviceHandle handle, uint32_t type,
                                                        uint32_t configId, uint32_t enableCount);
PRAVIK_API ExportResult PRAVIK_RO_CaptureControl(DeviceHandle handle, uint32_t command,
                                                 const char* text);

#endif /* PRAVIK_FRAME_PRAVIK_CAPTURE_H */
