#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Files and the environment of the process: the one place the library opens, writes or
// queries them. Nothing here logs; a failure gives false and a text "<path>: <reason>" that the
// caller puts in its own log line.
namespace pravik::platform {

inline constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

// What tells files apart: every path to one file gives the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A regular file opened for reading in pieces; links are followed (unless refused),
// directories and devices refused.
class InputFile {
public:
    enum class Links { kFollow, kRefuse };

    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False with *error for a missing, unreadable or irregular file, or one larger than maxSize.
    // With Links::kRefuse a link at the path is refused, not followed.
    bool Open(const std::string& path, std::uint64_t maxSize, std::string* error,
              Links links = Links::kFollow);
    bool IsOpen() const { return m_descriptor >= 0; }
    // The size when opened.
    std::uint64_t Size() const { return m_size; }
    FileIdentity Identity() const { return m_identity; }
    // Fills out from the current position: the count read, less than out.size() only at the
    // end of the file or on a read error (Failed()).
    std::size_t Read(std::span<char> out);
    bool Failed() const { return m_failed; }
    void Close();

private:
    int m_descriptor = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    FileIdentity m_identity;
    bool m_failed = false;
};

// A file appended to, created (mode 0666 less the umask) when missing; a link, a directory, a pipe
// or a device at the path is refused at once. Each Append is one write at the end of the file.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return m_descriptor >= 0; }
    bool Append(std::string_view text);
    void Close();

private:
    int m_descriptor = -1;
};

// A file written from its start: created (mode 0666 less the umask) or truncated, a link, a
// directory, a pipe or a device at the path refused at once. Writes collect in a buffer that goes
// to the file when it fills, on Flush and on Close; a failed write leaves it failed until closed.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const { return m_descriptor >= 0; }
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    // Hands the buffer to the file; false when the file is not open or has failed.
    bool Flush();
    // Flushes and closes; false when the file was not open or a write failed.
    bool Close();
    bool Failed() const { return m_failed; }
    // Bytes written since the file was opened, the buffered ones included.
    std::uint64_t Position() const { return m_position; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    int m_descriptor = -1;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

// A file's new content, written to a temporary file beside it and renamed over it by
// Commit, so the path holds the old content or the new, never a part. The temporary file has
// no name until Commit where the file system allows (a writer killed part-way leaves nothing);
// elsewhere it is ".pravik-<pid>-<n>.tmp", and Open removes those of writers that have ended. A
// link at the path is replaced, not followed; a directory, a pipe or a device there is refused. A
// regular file keeps its permissions; new files get mode 0666 less the umask. Dropped without
// Commit, the temporary file goes and the path is left as it was.
class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Who may use the new file: as the old file allowed (new files 0666 less the umask), or
    // its owner alone (0600, whatever the old file allowed).
    enum class Access { kAsBefore, kOwnerOnly };

    // Creates the temporary file; false with *error when the path cannot be replaced.
    bool Open(const std::string& path, std::string* error, Access access = Access::kAsBefore);
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    // Puts what was written in place; false with *error (the path left as it was) when a
    // write failed or the file cannot be renamed.
    bool Commit(std::string* error);

private:
    bool NameUnnamedFile();
    void Discard();

    std::string m_path;
    std::string m_temporary;
    int m_descriptor = -1;
    bool m_failed = false;
    int m_failure = 0;
};

// An exclusive advisory lock on a file that the holders agree on, created (mode 0666 less the
// umask) when missing; a link at the path is refused, and so is anything but a regular file.
// Taking it waits at most the time asked (by default not at all). The lock is held until Release
// or destruction, and the system drops it when the process ends, however it ends. Two holders
// never share it, even two in one process.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False with *error when the file cannot be opened or another holder keeps the lock for
    // the whole wait ("<path>: in use by another process", then " for <wait> ms" after a wait).
    bool Acquire(const std::string& path, std::string* error,
                 std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool IsHeld() const { return m_descriptor >= 0; }
    void Release();

private:
    int m_descriptor = -1;
};

// The whole regular file, at most maxSize bytes.
bool ReadWholeFile(const std::string& path, std::uint64_t maxSize,
                   std::vector<std::uint8_t>* content, std::string* error);
bool ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string* content,
                   std::string* error);
// The same, but a link at the path is refused, not followed.
bool ReadWholeFileRefusingLinks(const std::string& path, std::uint64_t maxSize,
                                std::string* content, std::string* error);

// The whole file when it is the process user's own private file: a regular file (a link at the
// path is refused, not followed), owned by the process's user, writable by nobody else, at
// most maxSize bytes. False with *error otherwise; *missing is set when nothing is at the path.
bool ReadOwnPrivateFile(const std::string& path, std::uint64_t maxSize,
                        std::vector<std::uint8_t>* content, bool* missing, std::string* error);

// Replaces the file's content through a ReplacementFile.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> content,
                    std::string* error);
bool WriteWholeFile(const std::string& path, std::string_view content, std::string* error);

// Replaces the file's content through a ReplacementFile that only its owner may use.
bool WriteOwnPrivateFile(const std::string& path, std::span<const std::uint8_t> content,
                         std::string* error);

// Removes the file (a link itself, never its target); true when nothing is left at the path.
bool RemoveFile(const std::string& path, std::string* error);

// Appends text to the file as AppendFile does, opening and closing it.
bool AppendToFile(const std::string& path, std::string_view text, std::string* error);

bool IsRegularFile(const std::string& path);
// The identity of the file at the path, links followed; none when nothing is there.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// Creates the directory and the missing ones above it (mode 0700 less the umask); true when it
// exists as a directory afterwards.
bool MakeDirectories(const std::string& path, std::string* error);
// The absolute path with links, "." and ".." resolved; empty when the path does not exist.
std::string CanonicalPath(const std::string& path);

// The process's working directory, with a trailing '/'.
std::string WorkingDirectory();
// The user's cache directory ($XDG_CACHE_HOME, else $HOME/.cache), with a trailing '/'; empty
// when neither is set.
std::string UserCacheDirectory();

// Writes text to the process's standard error stream, as one write where it can.
void WriteToStandardError(std::string_view text);

// The value of an environment variable; nothing when unset.
std::optional<std::string> Environment(const char* name);

std::size_t PageSize();
// Asks for the pages of a writable mapping to be backed now, so first writes take no fault;
// only a hint where the kernel cannot.
void PrefaultPages(void* start, std::size_t size);

}  // namespace pravik::platform
