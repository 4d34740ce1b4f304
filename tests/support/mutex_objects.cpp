#include "tests/support/mutex_objects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pravik/platform/named_mutex.h"

namespace pravik::test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

bool HoldMutexRegistry()
{
    const int descriptor =
        shm_open(platform::MutexRegistryObject().c_str(), O_RDWR | O_CREAT, 0600);
    return descriptor >= 0 && flock(descriptor, LOCK_EX) == 0;
}

bool PlantChangedMutex(const std::string& name, const std::function<bool(int, off_t)>& change)
{
    std::uint32_t error = 0;
    if (platform::NamedMutex::Create(name, &error).release() == nullptr) {
        return false;
    }
    const int descriptor = shm_open(platform::SharedMutexObject(name).c_str(), O_RDWR, 0);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        return false;
    }
    const bool changed = change(descriptor, status.st_size);
    return close(descriptor) == 0 && changed;
}

bool PlantOtherUsersObject(const std::string& name)
{
    const std::string object = platform::SharedMutexObject(name);
    const bool root = geteuid() == 0;
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        return false;
    }
    const int descriptor = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    return descriptor >= 0 && ftruncate(descriptor, 4096) == 0 &&
           (root || fchmod(descriptor, 0) == 0);
}

bool MutexObjectExists(const std::string& name)
{
    struct stat status {};
    return stat(("/dev/shm" + platform::SharedMutexObject(name)).c_str(), &status) == 0;
}

void RemovePlantedObject(const std::string& name)
{
    shm_unlink(platform::SharedMutexObject(name).c_str());
    shm_unlink(platform::MutexRegistryObject().c_str());
}

}  // namespace pravik::test
