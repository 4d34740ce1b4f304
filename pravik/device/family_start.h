#pragma once

#include <cstdint>

class CGraphicsDevice;

// The logger settings of a family device's Initialize: time stamps, reopening after each line
// and the prefix (the class name and "() : "), given back on every way out.
class CInitializationLogScope {
public:
    explicit CInitializationLogScope(const char* prefix);
    ~CInitializationLogScope();
    CInitializationLogScope(const CInitializationLogScope&) = delete;
    CInitializationLogScope& operator=(const CInitializationLogScope&) = delete;
};

// The register-aperture test of the Ravo chips and their successors: skipped (true) when the
// process-wide flag says so; otherwise dword 4096 must mirror configuration dword 0 and the
// scratch register must hold four patterns. The scratch register gets its value back after a
// passed test, and after a failed one when restoreOnFailure says so. The Warning lines name
// the class.
bool TestMirrorAndScratch(CGraphicsDevice& device, std::uint32_t scratch, const char* className,
                          bool restoreOnFailure = false);
// Whether the display driver runs the device's power states (and so its driver-backed clock
// control serves); false with the Debug line "Driver support not detected, this = " otherwise.
bool DriverRunsPowerStates(CGraphicsDevice* device);
// The same question asked by a driver-backed clock control's getter: the Debug line "<className>
// - wattmode via DPM supported" when the driver runs them, else "Wattmode support in driver not
// detected. ".
bool DriverWattmodeSupported(CGraphicsDevice* device, const char* className);
// True, with its Warning line naming the class, when the process-wide flag skips the
// register-aperture test.
bool RegisterApertureCheckSkipped(const char* className);
// The scratch register's four patterns alone, with the Warning line of the first that does
// not read back; the register's value is given back as TestMirrorAndScratch does.
bool TestScratchPatterns(CGraphicsDevice& device, std::uint32_t scratch, const char* className,
                         bool restoreOnFailure);
// The same test without the scratch register's patterns.
bool TestConfigMirror(CGraphicsDevice& device, const char* className);
