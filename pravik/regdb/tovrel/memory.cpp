/*
 * Maps a memory's access code to a fixed text; a code outside the four listed gives "UNKNOWN".
 */
#include "pravik/regdb/tovrel/memory.h"

const char* cMEMORY::accessName() const
{
    switch (access) {
    case kAccessReserved:
        return "ACCESS_RESERVED";
    case kReadWrite:
        return "READ_WRITE";
    case kReadOnly:
        return "READ_ONLY";
    case kWriteOnly:
        return "WRITE_ONLY";
    default:
        return "UNKNOWN";
    }
}
