#include "pravik/regdb/tovrel/chip_file_table.h"

namespace {

struct ChipFile {
    std::uint32_t asicCode;
    const char* fileName;
};

constexpr ChipFile kChipFiles[] = {
    {6, "halvo.tovrel"},   {7, "dulmo.tovrel"},   {8, "brisko.tovrel"},  {9, "fasko.tovrel"},
    {12, "fasko.tovrel"},  {10, "cendo.tovrel"},  {11, "emrik.tovrel"},  {13, "jostra.tovrel"},
    {14, "hemro.tovrel"},  {15, "gorlo.tovrel"},  {16, "ilvar.tovrel"},  {17, "kelmo.tovrel"},
    {18, "orlin.tovrel"},  {19, "pashel.tovrel"}, {20, "kettar.tovrel"}, {21, "vimble.tovrel"},
    {40, "lorvik.tovrel"}, {44, "lorvik.tovrel"}, {48, "glent.tovrel"},  {50, "glent.tovrel"},
    {51, "hobrin.tovrel"}, {53, "hobrin.tovrel"}, {54, "quist.tovrel"},  {55, "felvo.tovrel"},
    {63, "felvo.tovrel"},  {56, "nambre.tovrel"}, {57, "morvane.tovrel"}, {58, "ruxon.tovrel"},
    {60, "ruxon.tovrel"},  {61, "ruxon.tovrel"},  {64, "borrak.tovrel"}, {65, "ostrel.tovrel"},
    {66, "lumet.tovrel"},  {70, "quarn.tovrel"},  {72, "varrow.tovrel"}, {73, "gadvel.tovrel"},
    {77, "sovrin.tovrel"}, {80, "sovrin.tovrel"}, {81, "yarrel.tovrel"},
};

}  // namespace

const char* ChipFileNameOfAsicCode(std::uint32_t asicCode)
{
    for (const ChipFile& file : kChipFiles) {
        if (file.asicCode == asicCode) {
            return file.fileName;
        }
    }
    return nullptr;
}
