/* pravik: temperatures, the fan, the board's current monitors and the leakage values of a
   device (thermal_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_THERMAL_H
#define PRAVIK_FRAME_PRAVIK_THERMAL_H

#include "pravik/frame/pravik_types.h"

/* Temperatures are degrees Celsius. Sensor ids of these exports are translated to the thermal
   control's: 0 to 27 stay, 39 to 44 become 29 to 34, 45 becomes 37, 46 35, 47 36, 48 38, 49 39,
   50 to 94 become 44 to 88, every other id 89 (a sensor no control serves).
   The ids a family's control may serve, as these exports number them; which of them a device
   serves depends on its ASIC and board (PRAVIK_VCTF_QueryTempSensor query 0 tells):
   - Sorlen: 39 to 41 the on-die sensors (42 too on Jostra, Kelmo and Ilvar), 45 the board's
     sensor chip.
   - Tamsel, Farvale: 39 the internal sensor, 40 to 43 the further on-die sensors (39 and 40
     alone on the one-sensor ASICs such as Kettar and Nambre), 45 a board sensor chip.
   - Gorvale, Varrow: 45 the board's sensor chip, 46 the thermal controller's temperature,
     47 its second value, 51 to 92 the TMON sensors of the ASIC, 93 a derived value (Borrak,
     Lumet), 94 the SMC's thermal status (Gorvale).
   - Glent: 0 to 7 the TCEN sensors of the TCC window, 8 the internal sensor (Hobrin: 8 alone).
   - Calvik, Moxen: 0 to 6, 8 to 15 and 17 to 23 the TCEN sensors of three blocks; Calvik also
     25 to 27 the thermal-trip sensors and 48, 49, 50 three sensors of the SMU.
   - Tezlin: 46 the ASIC maximum, 53 to 60 the eight TCC sensors. Yarrel: 53 to 60.
   - Ravo, Mekko and the other first-generation devices: none (a board sensor chip, where
     there is one, answers PRAVIK_VCTF_GetRemoteTemperature). */

/* type 0 the fan controller, 2 and 3 the same thermal device, 4 to 7 the others: 0 present,
   1 absent (type 1 always), no thermal control or a type above 7. */
PRAVIK_API ExportResult PRAVIK_VCTF_DetectThermalControlDevice(DeviceHandle handle, uint32_t type);
/* capability 0 sensors, 1 thermal control, 2 fan control, 3 the control's third capability:
   0 yes, 3 no or no thermal control, 1 for a capability above 3. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryThermalControlCapability(DeviceHandle handle,
                                                                  uint32_t capability);
/* The item's name and value texts, each cut to its size - 1 characters, zero-filled and
   terminated; a size of 0 receives nothing. 3 without a thermal control or the item. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetThermalInfo(DeviceHandle handle, uint16_t item, char* name,
                                                   uint32_t nameSize, char* value,
                                                   uint32_t valueSize);
/* command 1: 0 when the control tracks a minimum and maximum; command 2 restarts the tracking
   and returns 0; another command returns 1. */
PRAVIK_API ExportResult PRAVIK_VCTF_TempMinMaxControl(DeviceHandle handle, uint32_t command);
PRAVIK_API ExportResult PRAVIK_VCTF_GetTempMinMax(DeviceHandle handle, double* minimum,
                                                  double* maximum);
/* query 0 whether the sensor is served, 1 whether its reading is valid: *answer 1 or 0 and
   result 0; another query, or no thermal control, 3. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryTempSensor(DeviceHandle handle, uint32_t sensor,
                                                    uint32_t query, uint32_t* answer);
/* 3 without a thermal control or when the sensor is not served. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetTemperature(DeviceHandle handle, uint32_t sensor,
                                                   double* degrees);
/* The larger of the on-die reading (control sensor 29, else 8, else 35 or 36) and the board's
   remote sensor, or the one of them there is; 1 when there is neither. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetRemoteTemperature(DeviceHandle handle, double* degrees);
/* The sensor's position on the die; 3 without a thermal control or a position. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetSensorLocation(DeviceHandle handle, uint32_t sensor,
                                                      double* x, double* y);
/* The die's extent (first corner, then the opposite one): 3 without a thermal control or when
   it knows none, 1 when it fails to give it. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryChipDimension(DeviceHandle handle, double* xMin,
                                                       double* yMin, double* xMax, double* yMax);
/* id 0 to 3 names entities 1 to 4, 5 to 35 stay, every other id entity 0; parameters 0 to 3
   stay, every other one becomes 4. 3 without a thermal control or when the control does not
   have the entity or parameter. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetThermalBAPMParameter(DeviceHandle handle, uint32_t id,
                                                            uint32_t parameter, double* value);

/* Fan: 1 without a thermal control or when it has no fan control, and when the control
   refuses a setting. *manual is 0 while the fan runs under manual control, 1 when it does not;
   a non-zero value switches manual control off. speed is the control's setting (percent).
   GetFanRPM writes 0 when the thermal control has no fan control. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetManualFanSpeedControl(DeviceHandle handle, uint32_t* manual);
PRAVIK_API ExportResult PRAVIK_VCTF_SetManualFanSpeedControl(DeviceHandle handle, uint32_t manual);
PRAVIK_API ExportResult PRAVIK_VCTF_GetFanSpeed(DeviceHandle handle, uint8_t* speed);
PRAVIK_API ExportResult PRAVIK_VCTF_SetFanSpeed(DeviceHandle handle, uint32_t speed);
PRAVIK_API ExportResult PRAVIK_VCTF_GetFanRPM(DeviceHandle handle, uint32_t* rpm);
PRAVIK_API ExportResult PRAVIK_VCTF_GetFanEdgePerRevolution(DeviceHandle handle, uint32_t* edges);
PRAVIK_API ExportResult PRAVIK_VCTF_SetFanEdgePerRevolution(DeviceHandle handle, uint32_t edges);

/* Current monitors. capability 1 to 11: the monitor type of that number (0 found, 3 not);
   capability 0: 0 when the control found any of them; 1 without a current control, for
   capability 0 when it found none, and above 11. */
PRAVIK_API ExportResult PRAVIK_VCTF_QueryCurrentControlCapability(DeviceHandle handle,
                                                                  uint32_t capability);
/* Amperes of source 0 to 3 (a larger source reads source 0); 1 when the reading is not above
   0.0. *amperes is the reading, also when it fails, and 0.0 without a current control. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetCurrent(DeviceHandle handle, double* amperes,
                                               uint32_t source);
/* The monitor chip's firmware text, at most PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE bytes with its
   terminator; text must have room for them. */
#define PRAVIK_CURRENT_FIRMWARE_TEXT_SIZE 14u
PRAVIK_API ExportResult PRAVIK_VCTF_GetFirmwareVersion(DeviceHandle handle, char* text);

/* The device's own leakage id and leakage current value (0 where it keeps none), with result 0
   for every device; PRAVIK_GetLeakageID asks the family's hardware-id control instead. */
PRAVIK_API ExportResult PRAVIK_VCTF_GetLeakageID(DeviceHandle handle, uint32_t* leakageId);
PRAVIK_API ExportResult PRAVIK_VCTF_GetLeakageCurrentValue(DeviceHandle handle, float* value);

#endif /* PRAVIK_FRAME_PRAVIK_THERMAL_H */
