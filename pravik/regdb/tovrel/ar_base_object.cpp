#include "pravik/regdb/tovrel/ar_base_object.h"

void cAR_BASE_OBJECT_CLASS::setSource(const std::shared_ptr<const std::string>& path, std::uint32_t line)
{
    sourcePath = path.get();
    sourceLine = line;
}

void cAR_BASE_OBJECT_CLASS::copySource(const cAR_BASE_OBJECT_CLASS& other)
{
    sourcePath = other.sourcePath;
    sourceLine = other.sourceLine;
}
