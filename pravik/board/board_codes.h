#pragma once

#include <span>
#include <string>
#include <string_view>

// The boards whose regulators the board voltage control knows by their board code, the first
// four characters of the board name: one row of codes per kind of board. Configuration data,
// kept in this one table.
namespace board_codes {

enum class BoardRow {
    kVarrowVT1165,       // VDDC VT1165, MVDDQ VT1556M
    kBorrakVT1165,       // VDDC VT1165, MVDDQ VT1556M
    kBorrakCHL8228,      // VDDC, MVDDC and MVDDQ on a CHL8228
    kOstrelVT1165,       // VDDC VT1165
    kOstrelUP6266,       // VDDC uP6266
    kOstrelMarked,       // a VDDC regulator marked as of the tenth type
    kLumetVT1165,        // VDDC VT1165, MVDDQ VT1556M
    kLumetCHL8214,       // VDDC CHL8214
    kLumetCHL8225,       // VDDC CHL8225
    kLumetVT1556M,       // VDDC VT1556M
    kQuarnMarked,        // a VDDC regulator marked as of the tenth type
    kNambreVT1165,       // VDDC and MVDDQ VT1165
    kNambreUP6266VDDCI,  // VDDCI and MVDDQ uP6266
    kNambreUP6266VDDC,   // VDDC and MVDDQ uP6266
    kFarvaleVT1556M,     // VDDC VT1556M, the other rails uP6266
    kFelvoUP6266,        // VDDCI and MVDDQ uP6266
    kQuistUP6266,        // VDDCI and MVDDQ uP6266
    kQuistVT1165,        // VDDC VT1165
    kMorvaneVT1165,      // VDDC and MVDDQ VT1165
    kMorvaneCHL8228,     // VDDC CHL8228, VDDCI uP6266
    kMorvaneCHL8214,     // VDDC CHL8214
    kOrlinTwoRails,      // VDDC and VDDCI VT1165 only
    kPashelVT1165,       // VDDC VT1165 in place of the L6788A
    kKettarVT1165,       // VDDC and MVDDQ VT1165, the code of a Nambre board
    kIlvarVT1165,        // VDDC VT1165 in place of the L6788A
    kIlvarNoVDDC,        // no VDDC regulator kept, VDDCI VT1165 on line 6
    kIlvarNelko,         // VDDCI through the Nelko GPIO VID pins
    kIlvarGpioVID,       // VDDCI through the Ilvar GPIO VID pins
    kKelmo,              // Sorlen boards with an L6788A on line 2
    kVarrowLTC2635,      // Varrow SVI2 boards whose memory rails are set by LTC2635 DACs
    kGorvaleSense144,    // Gorvale boards whose VT1556 current sense divisor is 0x144
    kGorvaleSense377,    // the same with 0x377
    kGorvaleSense1DB,    // the same with 0x1DB
};

// The codes of the row.
std::span<const std::string_view> CodesOf(BoardRow row);
bool InRow(std::string_view code, BoardRow row);
// The row's codes joined by "/".
std::string JoinedCodes(BoardRow row);

}  // namespace board_codes
