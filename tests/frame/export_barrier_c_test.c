/* The exports called from C, as a C caller sees them: whatever an export's body, its device's
   controls or the hardware service throw gives the export's failure result, an Error line in
   TOOL.LOG and the last error message, while the paths an export handles itself keep their own
   lines. The process living through every case is part of the test: an exception unwinding
   into this C code would end it. */
#include <stdio.h>
#include <string.h>

#include "pravik/frame/pravik.h"
#include "tests/frame/c_caller_machine.h"

#define NO_DRIVER                                                                           \
    "Cannot obtain appropriate HWService instance. Check if supported kernel mode drivers " \
    "are installed, and proper access privilege is given."

enum { kTextSize = 512 };

/* Cases run in this order: without the tools driver first, then with it and the GPU's device
   initialised. */
enum Scene { kWithoutToolsDriver, kWithDevice };

struct BarrierCase {
    const char* name;
    enum Scene scene;
    enum CallerThrown thrown;
    ExportResult (*call)(void);
    ExportResult result;
    /* The last line the call adds to TOOL.LOG; NULL when it adds none. */
    const char* lastLine;
    /* The last error message after the call; NULL when the call leaves it as it was. */
    const char* lastError;
};

static DeviceHandle g_handle;

static ExportResult FindDeviceOnBusOne(void)
{
    DeviceHandle handle = 0;
    return PRAVIK_FindDevice(1, 0, 0, &handle);
}

static ExportResult ReadConfigurationWord(void)
{
    uint16_t value = 0;
    return PRAVIK_ReadPCIConfigReg16(1, 0, 0, 0x02, &value);
}

static ExportResult WriteConfigurationByte(void)
{
    return PRAVIK_WritePCIConfigReg8(1, 0, 0, 0x40, 0x5A);
}

static ExportResult Initialize(void)
{
    char errorText[255] = {0};
    return PRAVIK_Initialize(errorText);
}

static ExportResult WriteToI2C(void)
{
    uint8_t bytes[2] = {0xA0, 0x00};
    uint32_t status = 0;
    return PRAVIK_I2C_SetData(g_handle, 2, bytes, 0, &status);
}

static ExportResult ReadFromI2CByLegacyName(void)
{
    uint8_t buffer[2] = {0};
    uint32_t status = 0;
    return DCI2C_GetData(g_handle, 0xA1, 2, buffer, 0, &status);
}

static ExportResult ReadSimdCount(void)
{
    uint32_t value = 0;
    return PRAVIK_GetHWInfo(g_handle, 1, &value);
}

static ExportResult ReadStatusFlag(void)
{
    uint32_t value = 0;
    return PRAVIK_DEVICE_GetStatus(g_handle, 1, &value);
}

static const struct BarrierCase kCases[] = {
    {"device search", kWithoutToolsDriver, kCallerThrowsNothing, FindDeviceOnBusOne, 1,
     "(Error) PRAVIK_ERROR : PRAVIK_FindDevice() : " NO_DRIVER, "PRAVIK_FindDevice() : " NO_DRIVER},
    {"configuration read by location", kWithoutToolsDriver, kCallerThrowsNothing,
     ReadConfigurationWord, 1, "(Error) PRAVIK_ERROR : PRAVIK_ReadPCIConfigReg16() : " NO_DRIVER,
     "PRAVIK_ReadPCIConfigReg16() : " NO_DRIVER},
    {"configuration write by location", kWithoutToolsDriver, kCallerThrowsNothing,
     WriteConfigurationByte, 1, "(Error) PRAVIK_ERROR : PRAVIK_WritePCIConfigReg8() : " NO_DRIVER,
     "PRAVIK_WritePCIConfigReg8() : " NO_DRIVER},
    {"initialisation keeps its own handler", kWithoutToolsDriver, kCallerThrowsNothing, Initialize,
     1, "(Debug) " NO_DRIVER, NULL},
    {"I2C write, engine throws a std::exception", kWithDevice, kCallerThrowsStdException,
     WriteToI2C, 1, "(Error) PRAVIK_ERROR : PRAVIK_I2C_SetData() : CSimI2CControl::SetData() - scripted failure",
     "PRAVIK_I2C_SetData() : CSimI2CControl::SetData() - scripted failure"},
    {"legacy I2C read, engine throws something else", kWithDevice, kCallerThrowsOther,
     ReadFromI2CByLegacyName, 1, "(Error) PRAVIK_ERROR : PRAVIK_I2C_GetData() : unknown exception",
     "PRAVIK_I2C_GetData() : unknown exception"},
    {"hardware information, kind A handles a std::exception", kWithDevice,
     kCallerThrowsStdException, ReadSimdCount, 1,
     "(Error) PRAVIK_GetHWInfo() - id = 1, unexpected error : CTestHWIDControl::GetSIMDCount() - "
     "scripted failure",
     NULL},
    {"hardware information, kind A lets something else through", kWithDevice, kCallerThrowsOther,
     ReadSimdCount, 1, "(Error) PRAVIK_ERROR : PRAVIK_GetHWInfo() : unknown exception",
     "PRAVIK_GetHWInfo() : unknown exception"},
    {"device status without a status flag", kWithDevice, kCallerThrowsNothing, ReadStatusFlag, 3,
     NULL, NULL},
};

/* Counts the lines of TOOL.LOG and copies the last one, without its line end, into last. */
static size_t ReadLog(char* last)
{
    char line[kTextSize];
    size_t count = 0;
    FILE* log = fopen("TOOL.LOG", "r");
    last[0] = '\0';
    if (log == NULL) {
        return 0;
    }
    while (fgets(line, sizeof line, log) != NULL) {
        ++count;
        line[strcspn(line, "\n")] = '\0';
        strcpy(last, line);
    }
    fclose(log);
    return count;
}

static void ReadLastError(char* text)
{
    if (PRAVIK_GetLastErrorMessage(text, kTextSize) != PRAVIK_RESULT_OK) {
        text[0] = '\0';
    }
}

static int EnterScene(enum Scene scene)
{
    char errorText[255] = {0};
    if (scene == kWithoutToolsDriver) {
        return 1;
    }
    CallerSetToolsDriverPresent(1);
    return PRAVIK_Initialize(errorText) == PRAVIK_RESULT_OK &&
           PRAVIK_GetDevice(0, &g_handle) == PRAVIK_RESULT_OK;
}

static int Check(const char* name, const char* what, const char* expected, const char* found)
{
    if (strcmp(expected, found) == 0) {
        return 1;
    }
    fprintf(stderr, "%s: %s\n  expected: %s\n  found:    %s\n", name, what, expected, found);
    return 0;
}

static int RunCase(const struct BarrierCase* c)
{
    char lastLine[kTextSize];
    char errorBefore[kTextSize];
    char errorAfter[kTextSize];
    char expectedResult[16];
    char foundResult[16];
    const size_t linesBefore = ReadLog(lastLine);
    ExportResult result;
    int passed;
    ReadLastError(errorBefore);
    CallerScriptThrows(c->thrown);
    result = c->call();
    CallerScriptThrows(kCallerThrowsNothing);
    snprintf(expectedResult, sizeof expectedResult, "%u", (unsigned)c->result);
    snprintf(foundResult, sizeof foundResult, "%u", (unsigned)result);
    passed = Check(c->name, "result", expectedResult, foundResult);
    if (ReadLog(lastLine) == linesBefore) {
        lastLine[0] = '\0';
    }
    passed &= Check(c->name, "last line of TOOL.LOG", c->lastLine != NULL ? c->lastLine : "", lastLine);
    ReadLastError(errorAfter);
    passed &= Check(c->name, "last error message", c->lastError != NULL ? c->lastError : errorBefore,
                    errorAfter);
    return passed;
}

int main(void)
{
    const size_t count = sizeof kCases / sizeof kCases[0];
    size_t passed = 0;
    size_t i;
    CallerInstallMachine();
    for (i = 0; i < count; ++i) {
        if ((i == 0 || kCases[i].scene != kCases[i - 1].scene) && !EnterScene(kCases[i].scene)) {
            fprintf(stderr, "%s: the scene could not be set up\n", kCases[i].name);
            break;
        }
        passed += (size_t)RunCase(&kCases[i]);
    }
    printf("%zu passed, %zu failed\n", passed, count - passed);
    if (passed == count) {
        CallerRemoveWorkingDirectory();
        return 0;
    }
    return 1;
}
