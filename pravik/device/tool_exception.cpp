#include "pravik/device/tool_exception.h"

CToolException::CToolException(const char* text) : message(text != nullptr ? text : "") {}

const char* CToolException::what() const noexcept
{
    return message.c_str();
}
