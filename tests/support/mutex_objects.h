#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// What a neighbour can leave under the names of the named mutexes (of this user, on the
// installed back end): setups for a HelperProcess, and the parent's look and clean-up.
namespace pravik::test {

// Takes the registry's file lock and keeps it.
bool HoldMutexRegistry();
// Creates the mutex as the library does and keeps it open, then changes its shared object:
// change(descriptor, size of the object), false when it could not.
bool PlantChangedMutex(const std::string& name, const std::function<bool(int, off_t)>& change);
// Leaves another user's object under the name: as root one that user nobody made, otherwise
// one with mode 0000, which this user cannot open as another user's object.
bool PlantOtherUsersObject(const std::string& name);

bool MutexObjectExists(const std::string& name);
// Removes the object under the name, and the registry, which a refused open leaves behind.
void RemovePlantedObject(const std::string& name);

}  // namespace pravik::test
