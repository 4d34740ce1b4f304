#pragma once

#include <vector>

#include "pravik/regdb/tovrel/field.h"
#include "pravik/regdb/tovrel/offset.h"
#include "pravik/regdb/tovrel/tovrel_reader.h"

class cALPHA;
class cBLOCK;
class cCHIP;
class cREGISTER;

// The instances and fields of the register being read. Kept from register to register, so
// that their room is reused; each register takes exactly sized copies at the end of its list,
// or where reading fails (what was read so far stays with the register).
struct RegisterParts {
    std::vector<cOFFSET> offsets;
    std::vector<cFIELD> fields;
};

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
bool readRegisterHead(cREGISTER& reg, TovrelReader& reader, RegisterParts& parts);
bool readRegisterBody(cREGISTER& reg, TovrelReader& reader, RegisterParts& parts);
bool readAlpha(cFIELD& field, TovrelReader& reader);
bool readAlphaDefinition(cALPHA& alpha, TovrelReader& reader);
