// Exports of the process-wide settings.
#include "pravik/frame/pravik.h"

#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/registry_store.h"
#include "pravik/base/settings.h"
#include "pravik/base/text_copy.h"
#include "pravik/base/tool_log.h"
#include "pravik/frame/export_frame.h"
#include "pravik/hwaccess/hw_service.h"

namespace {

constexpr const char* kVersion = "1.3.22.0";
constexpr uint32_t kHighestVerbosity = 4;
constexpr uint32_t kFirstReopeningVerbosity = 3;

using pravik::ResultOf;

// Stores a caller's text setting; a NULL text is refused with a line and changes nothing.
ExportResult StoreText(const char* exportName, const char* argument, const char* text,
                       void (*store)(const std::string&))
{
    if (!pravik::PointersSet(exportName, {{argument, text}})) {
        return PRAVIK_RESULT_FAILED;
    }
    store(text);
    return PRAVIK_RESULT_OK;
}

}  // namespace

PRAVIK_API ExportResult PRAVIK_GetVersion(char* buffer, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_GetVersion", {{"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(pravik::CopyTextToBuffer(kVersion, buffer, size));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SetVerbosity(uint32_t level)
try {
    if (level > kHighestVerbosity) {
        return PRAVIK_RESULT_FAILED;
    }
    CToolLog* log = CToolLog::Instance();
    log->SetVerbosity(static_cast<int>(level));
    if (level >= kFirstReopeningVerbosity) {
        log->SetReopenEachLine(true);
        log->SetTimestamp(true);
    }
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SetLogFilePath(const char* directory)
try {
    // Refused without a line: the line would start the logger before its directory is set.
    if (directory == nullptr) {
        return PRAVIK_RESULT_FAILED;
    }
    SetLogDirectory(directory);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SetDriverPath(const char* directory)
try {
    if (!pravik::PointersSet("PRAVIK_SetDriverPath", {{"directory", directory}})) {
        return PRAVIK_RESULT_FAILED;
    }
    Debug() << "PRAVIK_SetDriverPath() - drive path = " << directory << std::endl;
    CHWService::SetDriverPath(directory);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SetVBIOSImageFilename(const char* fileName)
try {
    return StoreText("PRAVIK_SetVBIOSImageFilename", "fileName", fileName,
                     pravik::SetVBIOSImageFileName);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_OverrideBoardID(const char* boardId)
try {
    return StoreText("PRAVIK_OverrideBoardID", "boardId", boardId, pravik::SetBoardIdOverride);
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_GetLastErrorMessage(char* buffer, uint32_t size)
try {
    if (!pravik::PointersSet("PRAVIK_GetLastErrorMessage", {{"buffer", buffer}})) {
        return PRAVIK_RESULT_FAILED;
    }
    if (g_LastErrorMessage.empty()) {
        return PRAVIK_RESULT_FAILED;
    }
    return ResultOf(pravik::CopyTextToBuffer(g_LastErrorMessage, buffer, size));
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_SetupRegistryOutput(uint32_t which, const char* fileName)
try {
    if (!pravik::PointersSet("PRAVIK_SetupRegistryOutput", {{"fileName", fileName}}) ||
        (which != 1 && which != 2)) {
        return PRAVIK_RESULT_FAILED;
    }
    const uint32_t kind = which == 1 ? CRegistryStore::kKindPowerState : CRegistryStore::kKindAsicInit;
    EnableRegistryOutput(kind);
    GetRegistryStore(static_cast<int>(kind))->SetOutputFile(fileName);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)

PRAVIK_API ExportResult PRAVIK_Configure(uint32_t flags)
try {
    Debug() << "PRAVIK_Configure() - flags = " << flags << std::endl;
    pravik::SetConfigurationFlags(flags);
    return PRAVIK_RESULT_OK;
}
PRAVIK_EXPORT_BARRIER(PRAVIK_RESULT_FAILED)
