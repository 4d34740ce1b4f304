/* The simulated machine of the C-caller test, set up by its C++ side: one GPU of the test
   family on bus 1. */
#ifndef TESTS_FRAME_C_CALLER_MACHINE_H
#define TESTS_FRAME_C_CALLER_MACHINE_H

#ifdef __cplusplus
extern "C" {
#endif

/* What the GPU's I2C engine (transfers) and hardware-id control (SIMD count) throw. */
enum CallerThrown { kCallerThrowsNothing, kCallerThrowsStdException, kCallerThrowsOther };

/* Moves into a new empty working directory and installs the machine there, its tools driver
   absent; TOOL.LOG is written there at Register level without stamps. */
void CallerInstallMachine(void);
void CallerSetToolsDriverPresent(int present);
void CallerScriptThrows(enum CallerThrown thrown);
/* Leaves the working directory and removes it. */
void CallerRemoveWorkingDirectory(void);

#ifdef __cplusplus
}
#endif

#endif /* TESTS_FRAME_C_CALLER_MACHINE_H */
