#pragma once

#include <vector>

#include "pravik/regdb/tovrel/tovrel_reader.h"

class cALPHA;
class cBLOCK;
class cCHIP;
class cFIELD;
class cREGISTER;

// One reader per section of a Tovrel file, called after the section name. Each returns false
// when the file fails; the messages have been printed by then.
bool readChipInfo(cCHIP& chip, TovrelReader& reader);
bool readChipSpaces(cCHIP& chip, TovrelReader& reader);
bool readChipSpace(cCHIP& chip, TovrelReader& reader);
bool readChipStreams(cCHIP& chip, TovrelReader& reader);
bool readChipMemories(cCHIP& chip, TovrelReader& reader);
bool readChipParameters(cCHIP& chip, TovrelReader& reader);
bool readBlockInfo(cBLOCK& block, TovrelReader& reader);
// A null block (no BLOCK_INFO before) fails with its message.
bool readBlockRegisters(cBLOCK* block, TovrelReader& reader);
bool readRegisterHead(cREGISTER& reg, TovrelReader& reader);
// The fields are read into built (kept from register to register, so that its room is
// reused) and handed to the register in one piece at its end.
bool readRegisterBody(cREGISTER& reg, TovrelReader& reader, std::vector<cFIELD>& built);
bool readAlpha(cFIELD& field, TovrelReader& reader);
bool readAlphaDefinition(cALPHA& alpha, TovrelReader& reader);
