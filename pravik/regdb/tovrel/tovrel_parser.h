#pragma once

class cCHIP;

// Parse modes: stop after CHIP_INFO, stop before the first BLOCK_INFO, or read everything.
inline constexpr int kParseChipInfo = 1;
inline constexpr int kParseUpToBlocks = 2;
inline constexpr int kParseWholeFile = 3;

// Reads a Tovrel chip file into the chip, announcing the result on standard output.
bool ar_openChipTovrel(cCHIP* chip, const char* path, int mode);

// Whether the file exists and can be opened.
bool findFile(const char* path);

// The sections of the file, in any order; true when the file is valid.
bool parseCHIP(cCHIP* chip, const char* path, int mode);
