#include "pravik/regdb/tovrel/data_stream.h"

const char* cDATA_STREAM::directionName() const
{
    switch (direction) {
    case kReserved:
        return "STRM_DIR_RESERVED";
    case kInput:
        return "STRM_DIR_INPUT";
    case kOutput:
        return "STRM_DIR_OUTPUT";
    case kBidirectional:
        return "STRM_DIR_BIDIRECTIONAL";
    default:
        return "UNKNOWN";
    }
}
