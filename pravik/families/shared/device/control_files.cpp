#include "pravik/families/shared/device/control_files.h"

#include <ostream>

#include "pravik/base/log_streams.h"

namespace control_files {

namespace {

std::string LogUse(std::string_view who, const std::string& path)
{
    std::string absolute = AbsolutePath(path);
    Info() << who << " - file = " << absolute << std::endl;
    return absolute;
}

bool Failed(std::string_view who, const std::string& reason)
{
    Debug() << who << " - " << reason << std::endl;
    return false;
}

}  // namespace

std::string AbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/' ? path
                                                : pravik::platform::WorkingDirectory() + path;
}

bool ReadInput(std::string_view who, const std::string& path, std::string* content)
{
    std::string reason;
    return pravik::platform::ReadWholeFileRefusingLinks(LogUse(who, path), kLargestInput, content,
                                                        &reason) ||
           Failed(who, reason);
}

bool OpenOutput(std::string_view who, const std::string& path, pravik::platform::OutputFile* file)
{
    std::string reason;
    return file->Open(LogUse(who, path), &reason) || Failed(who, reason);
}

bool CanRead(const std::string& path)
{
    pravik::platform::InputFile file;
    std::string reason;
    return file.Open(path, pravik::platform::kNoSizeLimit, &reason,
                     pravik::platform::InputFile::Links::kRefuse);
}

}  // namespace control_files
