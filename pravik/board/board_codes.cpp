/*
 * Maps each kind of board to its codes and answers lookups on them. Table() holds the only data;
 * CodesOf finds a row in it, and InRow and JoinedCodes both work on the span that CodesOf returns.
 * Nothing changes once the table is built, so the calls need no particular order.
 */
#include "pravik/board/board_codes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace board_codes {

namespace {

using Codes = std::vector<std::string_view>;

// Codes of our own choosing: C, the board's place in its row, and two digits for the row's
// place in the table; the Kettar row has the code of the Nambre row.
const std::map<BoardRow, Codes>& Table()
{
    // Built on the first call and kept until the program ends, so the spans and views that CodesOf
    // hands out stay valid. A new BoardRow value needs its entry here too.
    static const std::map<BoardRow, Codes> kTable = {
        {BoardRow::kVarrowVT1165, {"C101"}},
        {BoardRow::kBorrakVT1165, {"C102"}},
        {BoardRow::kBorrakCHL8228, {"C103"}},
        {BoardRow::kOstrelVT1165, {"C104"}},
        {BoardRow::kOstrelUP6266, {"C105"}},
        {BoardRow::kOstrelMarked, {"C106"}},
        {BoardRow::kLumetVT1165, {"C107"}},
        {BoardRow::kLumetCHL8214, {"C108", "C208", "C308"}},
        {BoardRow::kLumetCHL8225, {"C109", "C209"}},
        {BoardRow::kLumetVT1556M, {"C110", "C210"}},
        {BoardRow::kQuarnMarked, {"C111", "C211"}},
        {BoardRow::kNambreVT1165, {"C112"}},
        {BoardRow::kNambreUP6266VDDCI, {"C113"}},
        {BoardRow::kNambreUP6266VDDC, {"C114"}},
        {BoardRow::kFarvaleVT1556M, {"C115", "C215", "C315", "C415"}},
        {BoardRow::kFelvoUP6266, {"C116"}},
        {BoardRow::kQuistUP6266, {"C117"}},
        {BoardRow::kQuistVT1165, {"C118"}},
        {BoardRow::kMorvaneVT1165, {"C119"}},
        {BoardRow::kMorvaneCHL8228, {"C120"}},
        {BoardRow::kMorvaneCHL8214, {"C121"}},
        {BoardRow::kOrlinTwoRails, {"C122"}},
        {BoardRow::kPashelVT1165, {"C123"}},
        {BoardRow::kKettarVT1165, {"C112"}},
        {BoardRow::kIlvarVT1165, {"C125"}},
        {BoardRow::kIlvarNoVDDC, {"C126"}},
        {BoardRow::kIlvarNelko, {"C127"}},
        {BoardRow::kIlvarGpioVID, {"C128"}},
        {BoardRow::kKelmo, {"C129", "C229", "C329", "C429", "C529"}},
        {BoardRow::kVarrowLTC2635, {"C130"}},
        {BoardRow::kGorvaleSense144, {"C131"}},
        {BoardRow::kGorvaleSense377, {"C132", "C232"}},
        {BoardRow::kGorvaleSense1DB, {"C133"}},
    };
    return kTable;
}

}  // namespace

std::span<const std::string_view> CodesOf(BoardRow row)
{
    // at() throws std::out_of_range for a row that has no entry.
    return Table().at(row);
}

// Compares whole strings, so a full board name must be cut to its code first. "C112" matches both
// kNambreVT1165 and kKettarVT1165: a match alone does not single out one row.
bool InRow(std::string_view code, BoardRow row)
{
    const std::span<const std::string_view> codes = CodesOf(row);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string JoinedCodes(BoardRow row)
{
    std::string joined;
    for (std::string_view code : CodesOf(row)) {
        // The slash is added only once something has been joined: kLumetCHL8214 gives
        // "C108/C208/C308", a row of one code just that code.
        joined += (joined.empty() ? "" : "/") + std::string(code);
    }
    return joined;
}

}  // namespace board_codes
