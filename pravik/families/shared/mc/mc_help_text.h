#pragma once

#include <span>

#include "pravik/families/shared/mc/mc_control_fields.h"

namespace pravik::mc {

// The first lines of the families' help texts: the heading and the configuration, register,
// clock and size options.
inline constexpr const char* kMcCommonHelpLines[] = {
    "MC Functions",
    " ",
    "<options>:",
    "  -mccfg            Display memory configuration information",
    "  -mcchannel=<ch>   Set memory channel configuration to <ch>",
    "  -mccolbit=<val>   Set column configuration to <val>",
    "  -mcrowbit=<val>   Set row configuration to <val>",
    "  -mcrank=<val>     Set rank configuration to <val>",
    "  -mcbank=<val>     Set bank configuration to <val>",
    "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'",
    "  -mcregb=<off,val> Broadcast 'val' to register group at offset 'off'",
    "  -mcregdump=fn     Dump MC registers to a file 'fn' or to the display",
    "  -mcregload=<fn>   Load MC registers from a file 'fn'",
    "  -mcsetting        Display MC settings",
    "  -mcclksync        Sync MC clock",
    "  -mcadllrst        Reset ASIC DLL",
};

}  // namespace pravik::mc

// The read and write delay options the GDDR memory controllers' help texts share after the
// common lines of every family's tool (kMcCommonHelpLines).
inline constexpr const char* kMcHelpDelays[] = {
    "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024MB)",
    "  -mcdlladj=<val>   Set DLL ADJ value for read data and strobe",
    "  -mcmadj=<val>     Set MADJ value for read strobe",
    "  -mcrdqsdly=<val>  Set rdqs delay",
    "  -mcrdqdly=<val>   Set rdq delay",
    "  -mcwdly=<0-f>     Set write delay for all",
    "  -mcwdlyclk=<0-f>  Set write delay for clock",
    "  -mcwdlyadd=<0-f>  Set write delay for address",
    "  -mcwdlycmd=<0-f>  Set write delay for command",
    "  -mcwdlydq=<0-f>   Set write delay for data",
    "  -mcwdlyqs=<0-f>   Set write delay for strobe",
};

// The strength and termination options of the GDDR memory controllers with a data PHY.
inline constexpr const char* kMcHelpStrengths[] = {
    "  -mcstr=<nnpp>     Set buffer strength or offset for all but clock",
    "  -mcstrclk=<nnpp>  Set buffer strength or offset for clock",
    "  -mcstrcmd=<nnpp>  Set buffer strength or offset for command and address",
    "  -mcstrdq=<nnpp>   Set buffer strength or offset for data",
    "  -mcstrqs=<nnpp>   Set buffer strength or offset for strobe",
    "  -mcterm=<p>       Set termination for data and strobe",
};

// Their AC timing and VREF options.
inline constexpr const char* kMcHelpVref[] = {
    "  -mcac             Display memory AC timing",
    "  -mcvrefext        Use external VREF",
    "  -mcvrefintdq=<val,off> Use internal strobe VREF, val=50|70, off=0x0-0xf",
    "  -mcvrefintqs=<val,off> Use internal data VREF, val=50|60|70, off=0x0-0xf",
};

// The write-clock delay and driver options of the GDDR5 controllers with four MCDs, after their
// delay options.
inline constexpr const char* kMcHelpDrivers[] = {
    "  -mcwdlywck=<0-f>  Set WCK delay",
    "  -mcwdlywdq=<0-f>  Set TX DQ delay",
    "  -mcdrv=<p>        Set driver impedance for all but clock",
    "  -mcdrvcmd=<p>     Set driver impedance for command, address and clock",
    "  -mcdrvdq=<p>      Set driver impedance for data",
    "  -mcdrvclk=<p>     Set driver impedance for clock",
    "  -mcdrvqs=<p>      Set driver impedance for strobe",
};

// Their termination options after the strengths.
inline constexpr const char* kMcHelpTerminations[] = {
    "  -mctermdq=<p>     Set termination for data",
    "  -mctermqs=<p>     Set termination for strobe",
};

// Their AC timing and VREF options where the internal VREF can be displayed.
inline constexpr const char* kMcHelpVrefDisplay[] = {
    "  -mcac             Display memory AC timing",
    "  -mcvrefext        Use external VREF",
    "  -mcvrefint        Display internal dq/qs VREF",
    "  -mcvrefintdq=<val,off> Use internal data VREF, val=50|70, off=0x0-0xf",
    "  -mcvrefintqs=<val,off> Use internal strobe VREF, val=50|60|70, off=0x0-0xf",
};

// The VREF options of the controllers whose internal VREF takes 50 to 80 percent with signed
// offsets.
inline constexpr const char* kMcHelpVrefRanges[] = {
    "  -mcvrefext        Use external VREF",
    "  -mcvrefint        Display internal dq/qs VREF",
    "  -mcvrefintdq=<val,off> Use internal data VREF, val=50|60|70|80, off=-0x10-0xf",
    "  -mcvrefintqs=<val,off> Use internal strobe VREF, val=50|60|70|80, off=-0x10-0xf",
    "  -mcvrefintdram=<val,off> Set GDDR5 dram VREF, val=50|70, off=-0x7-0x7",
};

// The EDC monitor and error insertion options.
inline constexpr const char* kMcHelpEdcMonitor[] = {
    "  -mcedcmonitorinterval=<val>    Set interval (ms) for -mcedcmonitor option",
    "  -mcedcmonitorduration=<val>    Set duration (s) for -mcedcmonitor option",
    "  -mcedcmonitorthresh=<val>      Set edc threshold (ppm) for -mcedcmonitor option",
    "  -mcedcmonitor                  Display EDC counters and return 0/1 for pass/fail.",
    "                                 Default interval 50ms, threshold 50ppm, ESC key exit",
    "  -mcinsertmcdrderr=<b[,c[,m]]>  Insert SEQ read EDC error.",
    "                                 b=burst, c=channel in MCD(0/1), m=MCD(0-3)",
    "  -mcinsertmcdwrerr=<b[,c[,m]]>  Insert SEQ write EDC error.",
    "                                 b=burst, c=channel in MCD(0/1), m=MCD(0-3)",
};

// Their frame-buffer save and calibration options, the last public ones.
inline constexpr const char* kMcHelpFrameBuffer[] = {
    "  -mcsavefb         Save display framebuffer data into file mcl0ad.txt",
    "  -mcloadfb         Load display framebuffer data from file mcl0ad.txt",
    "  -mcautocal=<val>  val=on|off",
};

// Their internal options.
inline constexpr const char* kMcHelpInternal[] = {
    " ",
    "Qor Internal Only:",
    "  -mcreplayoff         Disable GDDR5 replay",
    "  -mcscrambling=<val>  Enable/disable scrambling, val=on|off|on_noaddr",
    "  -mcchkedc=<val>      Set/config EDC MONIDs, val=reads|writes|<null>",
    "  -mcedcerrcnt=<val>   Display EDC counters, val=header|reads|writes",
    "  -mcdqtxoffset=<p0, p1, ..., pn> Set TX DQ offset, num of offX = num of ch",
    "  -mcdqrxoffset=<p0, p1, ..., pn> Set RX DQ offset, num of offX = num of ch",
    "  -mcdbitxoffset=<p0, p1, ..., pn> Set TX DBI offset, num of offX = num of ch",
    "  -mcdbirxoffset=<p0, p1, ..., pn> Set RX DBI offset, num of offX = num of ch",
    "  -mcoffset            Display TX/RX DQ/DBI offsets per channel",
    "  -mcframe             Display frame registers per tile",
    "  -mcphase             Display phase registers per tile",
    "  -mctrainf            Display training registers per tile and ucode version",
    "  -mcfastat            Display FA registers commonly mis-programmed",
    "  -mcdramtemp          Display GDDR5 DRAM die temperature (not tested)",
    "  -mctuningmenu        Display tuning methods in a menu",
};

// The size, delay, calibration and pad options the DDR memory controllers' help texts share.
inline constexpr const char* kMcHelpDdrPads[] = {
    "  -mcsize=<val>     Set memory size to <val>(16, 32, 64, 128, 256, 512, 1024 MB)",
    "  -mcadj=<qs1,qs2>  Set ADJ value for read QS1 and QS2",
    "  -mcmadj=<val>     Set MADJ value for read strobe",
    "  -mcwdly=<0-7>     Set write delay for all",
    "  -mcwdlyclk=<0-7>  Set write delay for clock",
    "  -mcwdlyadd=<0-7>  Set write delay for address",
    "  -mcwdlycmd=<0-7>  Set write delay for command",
    "  -mcwdlydq=<0-7>   Set write delay for data",
    "  -mcwdlyqs=<0-7>   Set write delay for strobe",
    "  -mcautocal=<on/off>  Turn autocal on or off",
    "  -mcrcvdc=<0-3>    Set receiver duty for data and strobe",
    "  -mcrcvdcdq=<0-3>  Set receiver duty for data",
    "  -mcrcvdcqs=<0-3>  Set receiver duty for strobe",
    "  -mcdrv=<np>       Set driver impedance for all but clock",
    "  -mcdrvclk=<np>    Set driver impedance for clock",
    "  -mcdrvcmd=<np>    Set driver impedance for command and address",
    "  -mcdrvdq=<np>     Set driver impedance for data",
    "  -mcdrvqs=<np>     Set driver impedance for strobe",
    "  -mcstr=<np>       Set buffer strength or offset for all but clock",
    "  -mcstrclk=<np>    Set buffer strength or offset for clock",
    "  -mcstrcmd=<np>    Set buffer strength or offset for command and address",
    "  -mcstrdq=<np>     Set buffer strength or offset for data",
    "  -mcstrqs=<np>     Set buffer strength or offset for strobe",
    "  -mcterm=<np>      Set termination for data and strobe",
    "  -mctermdq=<np>    Set termination for data",
    "  -mctermqs=<np>    Set termination for strobe",
};

// Each line on the console output with its line end.
inline void PrintMcHelpLines(std::span<const char* const> lines)
{
    for (const char* line : lines) {
        pravik::mc::Printf("%s\n", line);
    }
}

// The lines of the GDDR memory controllers with four or six MCDs up to their terminations: the
// common ones, delays, drivers, strengths and terminations.
inline void PrintMcPadHelpLines()
{
    PrintMcHelpLines(pravik::mc::kMcCommonHelpLines);
    PrintMcHelpLines(kMcHelpDelays);
    PrintMcHelpLines(kMcHelpDrivers);
    PrintMcHelpLines(kMcHelpStrengths);
    PrintMcHelpLines(kMcHelpTerminations);
}
