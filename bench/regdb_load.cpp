// Loads a register database once, as a tool that opens one does, so that a load can be timed
// as a whole process against other tools: bench_regdb_load FILE exits 0 when the chip file
// loaded. The program links only what a load needs. `bench_regdb --write_reference=DIR`
// writes a database of an established database's shape.
#include "pravik/regdb/tovrel/tovrel_wrapper.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    CTovrelWrapper wrapper;
    return wrapper.LoadFile(argv[1]) ? 0 : 1;
}
