// Exports of the process-wide settings.
#include "pravik/frame/pravik.h"

#include "pravik/frame/text_copy.h"

namespace {
constexpr const char* kVersion = "1.3.22.0";
}

PRAVIK_API ExportResult PRAVIK_GetVersion(char* buffer, uint32_t size)
{
    pravik::CopyTextToBuffer(kVersion, buffer, size);
    return PRAVIK_RESULT_OK;
}
