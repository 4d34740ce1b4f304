#pragma once

#include <string>

// For the platform's own writers of descriptors (files.cpp, the sim's trace).
namespace pravik::platform {

// The descriptor of a regular file opened by name for writing with the open flags given
// (O_CREAT creates it with mode 0666 less the umask), or -1 with *error (when not null),
// "<path>: <what>: <reason>". A link at the path is refused, and so is at once anything but a
// regular file: the open does not wait, so a pipe or a device cannot block it or the first
// write (a pipe without a reader fails the open itself).
int OpenRegularForWriting(const std::string& path, int flags, const char* what, std::string* error);

}  // namespace pravik::platform
