#include "pravik/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include "pravik/platform/regular_file.h"

namespace pravik::platform {

namespace {

std::string Failure(const std::string& path, const char* what, int reason)
{
    return path + ": " + what + ": " + std::strerror(reason);
}

std::string Failure(const std::string& path, const char* what)
{
    return path + ": " + what;
}

void Keep(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// What an open for reading refuses besides a file that is not regular or too large.
struct ReadingChecks {
    bool refuseLinks = false;
    // Only a file of this process's user that group and others cannot write.
    bool ownPrivate = false;
};

// A refusal of a file ownPrivate does not take, or an empty text.
std::string PrivacyRefusal(const struct stat& status)
{
    if (status.st_uid != geteuid()) {
        return "owned by another user";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "writable by group or others";
    }
    return {};
}

// The descriptor of a regular file, with its size and identity. It is opened without
// waiting, so a pipe or a device is refused instead of blocking the open; the flag changes
// nothing for the reads of a regular file. *openError keeps the open's errno (0 when it opened).
int OpenForReading(const std::string& path, std::uint64_t maxSize, std::uint64_t* size,
                   FileIdentity* identity, std::string* error, ReadingChecks checks = {},
                   int* openError = nullptr)
{
    const int descriptor = open(
        path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (checks.refuseLinks ? O_NOFOLLOW : 0));
    const int openErrno = descriptor < 0 ? errno : 0;
    if (openError != nullptr) {
        *openError = openErrno;
    }
    if (descriptor < 0) {
        Keep(error, checks.refuseLinks && openErrno == ELOOP
                        ? Failure(path, "is a link")
                        : Failure(path, "cannot open", openErrno));
        return -1;
    }
    struct stat status {};
    std::string refusal;
    if (fstat(descriptor, &status) != 0) {
        Keep(error, Failure(path, "cannot read its status", errno));
    } else if (!S_ISREG(status.st_mode)) {
        Keep(error, Failure(path, "not a regular file"));
    } else if (checks.ownPrivate && !(refusal = PrivacyRefusal(status)).empty()) {
        Keep(error, Failure(path, refusal.c_str()));
    } else if (static_cast<std::uint64_t>(status.st_size) > maxSize) {
        Keep(error, Failure(path, ("larger than " + std::to_string(maxSize) + " bytes").c_str()));
    } else {
        *size = static_cast<std::uint64_t>(status.st_size);
        *identity = {static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
        return descriptor;
    }
    close(descriptor);
    return -1;
}

// Reads into out until it is full or the file ends, or once `expected` bytes are in: the count
// read; *failed on a read error.
std::size_t ReadFully(int descriptor, std::span<char> out, bool* failed,
                      std::uint64_t expected = std::numeric_limits<std::uint64_t>::max())
{
    std::size_t count = 0;
    while (count < out.size() && count < expected) {
        const ssize_t got = read(descriptor, out.data() + count, out.size() - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *failed = true;
        }
        if (got <= 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return count;
}

bool WriteAll(int descriptor, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The directory part of a path with its trailing '/'; empty for a name alone.
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

constexpr std::string_view kTemporaryStart = ".pravik-";
constexpr std::string_view kTemporaryEnd = ".tmp";

// A name in the target's directory that no other writer of this or another process picks,
// short enough for any target name: ".pravik-<pid>-<n>.tmp".
std::string TemporaryName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return DirectoryOf(path) + std::string(kTemporaryStart) + std::to_string(getpid()) + "-" +
           std::to_string(counter++) + std::string(kTemporaryEnd);
}

// The writer's process id of a temporary name; 0 for another name.
pid_t WriterOfTemporary(std::string_view name)
{
    if (!name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd)) {
        return 0;
    }
    const char* digits = name.data() + kTemporaryStart.size();
    pid_t pid = 0;
    const auto [end, failure] = std::from_chars(digits, name.data() + name.size(), pid);
    return failure == std::errc{} && *end == '-' ? pid : 0;
}

bool ProcessIsGone(pid_t pid)
{
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that writers killed part-way left in the directory.
void RemoveTemporariesOfEndedWriters(const std::string& directory)
{
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const pid_t writer = WriterOfTemporary(entry->d_name);
        if (writer > 0 && writer != getpid() && ProcessIsGone(writer)) {
            unlinkat(dirfd(listing), entry->d_name, 0);
        }
    }
    closedir(listing);
}

// A file without a name in the directory, which a killed writer cannot leave behind; -1 where
// the file system has none.
int OpenUnnamedFile(const std::string& directory, mode_t mode)
{
    return open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                mode);
}

template <class Content>
bool ReadWhole(const std::string& path, std::uint64_t maxSize, Content* content, std::string* error,
               InputFile::Links links = InputFile::Links::kFollow)
{
    InputFile file;
    if (!file.Open(path, maxSize, error, links)) {
        return false;
    }
    content->resize(static_cast<std::size_t>(file.Size()));
    const std::size_t count =
        file.Read({reinterpret_cast<char*>(content->data()), content->size()});
    if (file.Failed()) {
        Keep(error, Failure(path, "read failed", errno));
        return false;
    }
    content->resize(count);
    return true;
}

std::string WithSlash(std::string directory)
{
    if (!directory.empty() && directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

}  // namespace

int OpenRegularForWriting(const std::string& path, int flags, const char* what, std::string* error)
{
    const int descriptor =
        open(path.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        Keep(error,
             errno == ENXIO ? Failure(path, "not a regular file") : Failure(path, what, errno));
        return -1;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        Keep(error, Failure(path, "cannot read its status", errno));
    } else if (!S_ISREG(status.st_mode)) {
        Keep(error, Failure(path, "not a regular file"));
    } else {
        return descriptor;
    }
    close(descriptor);
    return -1;
}

InputFile::~InputFile()
{
    Close();
}

InputFile::InputFile(InputFile&& other) noexcept
    : m_descriptor(other.m_descriptor),
      m_size(other.m_size),
      m_position(other.m_position),
      m_identity(other.m_identity),
      m_failed(other.m_failed)
{
    other.m_descriptor = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_descriptor = other.m_descriptor;
        m_size = other.m_size;
        m_position = other.m_position;
        m_identity = other.m_identity;
        m_failed = other.m_failed;
        other.m_descriptor = -1;
    }
    return *this;
}

bool InputFile::Open(const std::string& path, std::uint64_t maxSize, std::string* error,
                     Links links)
{
    Close();
    m_failed = false;
    m_position = 0;
    m_descriptor = OpenForReading(path, maxSize, &m_size, &m_identity, error,
                                  {.refuseLinks = links == Links::kRefuse});
    return m_descriptor >= 0;
}

std::size_t InputFile::Read(std::span<char> out)
{
    if (m_descriptor < 0) {
        return 0;
    }
    // The file ends at the size it had when opened, unless it has grown: the read that would
    // find the end is left out once that size is in.
    const std::uint64_t expected =
        m_size > m_position ? m_size - m_position : std::numeric_limits<std::uint64_t>::max();
    const std::size_t count = ReadFully(m_descriptor, out, &m_failed, expected);
    m_position += count;
    return count;
}

void InputFile::Close()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

AppendFile::~AppendFile()
{
    Close();
}

bool AppendFile::Open(const std::string& path, std::string* error)
{
    Close();
    m_descriptor = OpenRegularForWriting(path, O_WRONLY | O_APPEND | O_CREAT,
                                         "cannot open for appending", error);
    return m_descriptor >= 0;
}

bool AppendFile::Append(std::string_view text)
{
    return m_descriptor >= 0 && WriteAll(m_descriptor, text.data(), text.size());
}

void AppendFile::Close()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

OutputFile::~OutputFile()
{
    Close();
}

bool OutputFile::Open(const std::string& path, std::string* error)
{
    Close();
    m_descriptor =
        OpenRegularForWriting(path, O_WRONLY | O_CREAT | O_TRUNC, "cannot open for writing", error);
    if (m_descriptor < 0) {
        return false;
    }
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    m_position = 0;
    m_failed = false;
    return true;
}

bool OutputFile::Write(std::span<const std::uint8_t> bytes)
{
    if (m_descriptor < 0 || m_failed) {
        return false;
    }
    m_position += bytes.size();
    if (m_buffer.size() + bytes.size() > kBufferSize && !Flush()) {
        return false;
    }
    if (bytes.size() >= kBufferSize) {
        m_failed = !WriteAll(m_descriptor, bytes.data(), bytes.size());
        return !m_failed;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return true;
}

bool OutputFile::Write(std::string_view text)
{
    return Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool OutputFile::Flush()
{
    if (m_descriptor < 0 || m_failed) {
        return false;
    }
    m_failed = !WriteAll(m_descriptor, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::Close()
{
    if (m_descriptor < 0) {
        return false;
    }
    const bool flushed = Flush();
    const bool closed = close(m_descriptor) == 0;
    m_descriptor = -1;
    return flushed && closed;
}

FileLock::~FileLock()
{
    Release();
}

bool FileLock::Acquire(const std::string& path, std::string* error, std::chrono::milliseconds wait)
{
    Release();
    const int descriptor =
        OpenRegularForWriting(path, O_RDWR | O_CREAT, "cannot open the lock file", error);
    if (descriptor < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if ((reason == EWOULDBLOCK || reason == EINTR) &&
            std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        close(descriptor);
        const std::string busy =
            "in use by another process" +
            (wait.count() > 0 ? " for " + std::to_string(wait.count()) + " ms" : std::string());
        Keep(error, reason == EWOULDBLOCK ? Failure(path, busy.c_str())
                                          : Failure(path, "cannot lock", reason));
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

void FileLock::Release()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
}

bool ReadWholeFile(const std::string& path, std::uint64_t maxSize,
                   std::vector<std::uint8_t>* content, std::string* error)
{
    return ReadWhole(path, maxSize, content, error);
}

bool ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string* content,
                   std::string* error)
{
    return ReadWhole(path, maxSize, content, error);
}

bool ReadWholeFileRefusingLinks(const std::string& path, std::uint64_t maxSize,
                                std::string* content, std::string* error)
{
    return ReadWhole(path, maxSize, content, error, InputFile::Links::kRefuse);
}

ReplacementFile::~ReplacementFile()
{
    Discard();
}

bool ReplacementFile::Open(const std::string& target, std::string* error, Access access)
{
    Discard();
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        Keep(error, Failure(target, "is a directory"));
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        Keep(error, Failure(target, "not a regular file"));
        return false;
    }
    m_path = target;
    const std::string directory = DirectoryOf(target);
    RemoveTemporariesOfEndedWriters(directory);
    const bool ownerOnly = access == Access::kOwnerOnly;
    const mode_t mode = ownerOnly ? 0600 : 0666;
    m_descriptor = OpenUnnamedFile(directory, mode);
    if (m_descriptor < 0) {
        m_temporary = TemporaryName(target);
        m_descriptor =
            open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    }
    if (m_descriptor < 0) {
        Keep(error, Failure(target, "cannot create a file beside it", errno));
        return false;
    }
    m_failed = false;
    if (!ownerOnly && exists && S_ISREG(existing.st_mode) &&
        fchmod(m_descriptor, existing.st_mode & 07777) != 0) {
        m_failed = true;
        m_failure = errno;
    }
    return true;
}

bool ReplacementFile::Write(std::span<const std::uint8_t> bytes)
{
    if (m_descriptor < 0 || m_failed) {
        return false;
    }
    if (!WriteAll(m_descriptor, bytes.data(), bytes.size())) {
        m_failed = true;
        m_failure = errno;
    }
    return !m_failed;
}

bool ReplacementFile::Write(std::string_view text)
{
    return Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool ReplacementFile::Commit(std::string* error)
{
    if (m_descriptor < 0) {
        Keep(error, Failure(m_path, "not open for writing"));
        return false;
    }
    if (!m_failed && fdatasync(m_descriptor) != 0) {
        m_failed = true;
        m_failure = errno;
    }
    if (!m_failed && m_temporary.empty() && !NameUnnamedFile()) {
        m_failed = true;
        m_failure = errno;
    }
    const int closed = close(m_descriptor);
    m_descriptor = -1;
    if (!m_failed && closed != 0) {
        m_failed = true;
        m_failure = errno;
    }
    if (m_failed) {
        Keep(error, Failure(m_path, "write failed", m_failure));
        Discard();
        return false;
    }
    if (rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        Keep(error, Failure(m_path, "cannot replace", errno));
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

// Links the unnamed file into the directory under a temporary name, for the rename.
bool ReplacementFile::NameUnnamedFile()
{
    const std::string name = TemporaryName(m_path);
    const std::string self = "/proc/self/fd/" + std::to_string(m_descriptor);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        return false;
    }
    m_temporary = name;
    return true;
}

void ReplacementFile::Discard()
{
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> content,
                    std::string* error)
{
    ReplacementFile file;
    if (!file.Open(path, error)) {
        return false;
    }
    file.Write(content);
    return file.Commit(error);
}

bool WriteOwnPrivateFile(const std::string& path, std::span<const std::uint8_t> content,
                         std::string* error)
{
    ReplacementFile file;
    if (!file.Open(path, error, ReplacementFile::Access::kOwnerOnly)) {
        return false;
    }
    file.Write(content);
    return file.Commit(error);
}

bool ReadOwnPrivateFile(const std::string& path, std::uint64_t maxSize,
                        std::vector<std::uint8_t>* content, bool* missing, std::string* error)
{
    std::uint64_t size = 0;
    FileIdentity identity;
    int openError = 0;
    const int descriptor = OpenForReading(path, maxSize, &size, &identity, error,
                                          {.refuseLinks = true, .ownPrivate = true}, &openError);
    *missing = openError == ENOENT;
    if (descriptor < 0) {
        return false;
    }
    content->resize(static_cast<std::size_t>(size));
    bool failed = false;
    const std::size_t count =
        ReadFully(descriptor, {reinterpret_cast<char*>(content->data()), content->size()}, &failed);
    const bool ok = count == content->size();
    if (!ok) {
        Keep(error, Failure(path, "read failed", errno));
    }
    close(descriptor);
    return ok;
}

bool RemoveFile(const std::string& path, std::string* error)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        Keep(error, Failure(path, "cannot remove", errno));
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view content, std::string* error)
{
    return WriteWholeFile(
        path, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, error);
}

bool AppendToFile(const std::string& path, std::string_view text, std::string* error)
{
    AppendFile file;
    if (!file.Open(path, error)) {
        return false;
    }
    if (!file.Append(text)) {
        Keep(error, Failure(path, "write failed", errno));
        return false;
    }
    return true;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

bool MakeDirectories(const std::string& path, std::string* error)
{
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string directory = path.substr(0, end);
        if (!directory.empty() && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            Keep(error, Failure(directory, "cannot create the directory", errno));
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        Keep(error, Failure(path, "not a directory"));
        return false;
    }
    return true;
}

std::string CanonicalPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
}

std::string WorkingDirectory()
{
    char directory[PATH_MAX];
    return getcwd(directory, sizeof directory) == nullptr ? std::string() : WithSlash(directory);
}

std::string UserCacheDirectory()
{
    if (const std::optional<std::string> cache = Environment("XDG_CACHE_HOME");
        cache && !cache->empty()) {
        return WithSlash(*cache);
    }
    if (const std::optional<std::string> home = Environment("HOME"); home && !home->empty()) {
        return WithSlash(*home) + ".cache/";
    }
    return std::string();
}

void WriteToStandardError(std::string_view text)
{
    WriteAll(STDERR_FILENO, text.data(), text.size());
}

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

std::size_t PageSize()
{
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void PrefaultPages(void* start, std::size_t size)
{
    const std::uintptr_t page = PageSize();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + size) / page * page;
#ifdef MADV_POPULATE_WRITE
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)first;
    (void)end;
#endif
}

}  // namespace pravik::platform
