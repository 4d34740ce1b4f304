#include "tests/support/reader_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pravik::test {

namespace {

void AppendBigEndian(Bytes& bytes, std::uint32_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendText(Bytes& bytes, char key, const std::string& text)
{
    bytes.push_back(static_cast<std::uint8_t>(key));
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

Bytes ReadBytes(const std::filesystem::path& path)
{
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
