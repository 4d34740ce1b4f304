/*
 * Builds synthetic bit files in memory, runs external programs, and moves whole files between disk
 * and byte vectors. BuildBitFile lays out header and bitstream through two append helpers, which
 * write numbers big-endian and texts zero-terminated. A caller can ask HaveProgram about a tool,
 * let RunProgram store the tool's output in a file, and load that with ReadBytes.
 */
#include "tests/flashapp/core/reader_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace pravik::test {

namespace {

// Emits the lowest count bytes, highest first: 0x18C with count 2 gives 01 8C. Higher bits are
// dropped, and count must not exceed 4.
void AppendBigEndian(Bytes& bytes, std::uint32_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendText(Bytes& bytes, char key, const std::string& text)
{
    bytes.push_back(static_cast<std::uint8_t>(key));
    // The stored length includes the closing zero, so ten characters give 11 and an empty text
    // gives 1.
    AppendBigEndian(bytes, static_cast<std::uint32_t>(text.size() + 1), 2);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

}  // namespace

Bytes BuildBitFile(const BitFields& fields)
{
    Bytes bytes;
    AppendBigEndian(bytes, static_cast<std::uint32_t>(fields.fieldOne.size()), 2);
    bytes.insert(bytes.end(), fields.fieldOne.begin(), fields.fieldOne.end());
    // Only the length is written; key 'a' follows at once.
    AppendBigEndian(bytes, fields.fieldTwoLength, 2);
    AppendText(bytes, 'a', fields.design);
    AppendText(bytes, 'b', fields.part);
    AppendText(bytes, 'c', fields.date);
    AppendText(bytes, 'd', fields.time);
    bytes.push_back('e');
    AppendBigEndian(bytes, static_cast<std::uint32_t>(fields.bitstream.size()), 4);
    bytes.insert(bytes.end(), fields.bitstream.begin(), fields.bitstream.end());
    return bytes;
}

int RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output)
{
    // The pointers borrow from arguments, which must hold at least the program name.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit status, so it also gives -1.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool HaveProgram(const std::string& name)
{
    // An unset PATH becomes an empty stream, so the loop never runs.
    std::istringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    std::string directory;
    while (std::getline(path, directory, ':')) {
        if (std::filesystem::exists(std::filesystem::path(directory) / name)) {
            return true;
        }
    }
    return false;
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    // A file that can't be opened yields an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pravik::test
