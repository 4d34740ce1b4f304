#include "tests/regdb/capture/log_layout.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pravik::test {

namespace {

void PutLittle(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void AddItem(const std::string& keyword, std::istringstream& rest, const std::string& line,
             LogLayout& layout)
{
    std::vector<std::uint8_t>& bytes = layout.bytes;
    std::string word;
    if (keyword == "u32" || keyword == "u16") {
        rest >> word;
        PutLittle(bytes, std::stoull(word, nullptr, 0), keyword == "u32" ? 4 : 2);
    } else if (keyword == "f32") {
        rest >> word;
        PutLittle(bytes, std::bit_cast<std::uint32_t>(std::stof(word)), 4);
    } else if (keyword == "zeros") {
        rest >> word;
        bytes.insert(bytes.end(), std::stoull(word, nullptr, 0), 0);
    } else if (keyword == "bytes") {
        while (rest >> word) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        }
    } else if (keyword == "text") {
        rest >> word;
        const std::size_t width = std::stoull(word);
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        const std::string text = line.substr(open + 1, close - open - 1);
        if (open == close || text.size() >= width) {
            throw std::runtime_error("no text of fewer than " + word + " characters in: " + line);
        }
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.insert(bytes.end(), width - text.size(), 0);
    } else {
        throw std::runtime_error("unknown item: " + line);
    }
}

}  // namespace

LogLayout ReadLogLayout(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    LogLayout layout;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("expect: ", 0) == 0) {
            layout.expectation = line.substr(8);
            continue;
        }
        const std::string item = line.substr(0, line.find('#'));
        std::istringstream words(item);
        std::string keyword;
        if (words >> keyword) {
            try {
                AddItem(keyword, words, item, layout);
            } catch (const std::logic_error& error) {
                throw std::runtime_error(path + ": " + error.what() + " in: " + line);
            }
        }
    }
    return layout;
}

}  // namespace pravik::test
