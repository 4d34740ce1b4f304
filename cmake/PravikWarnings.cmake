# Warning flags shared by every target of the project.
add_library(pravik_warnings INTERFACE)
target_compile_options(pravik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2
  # GCC 12's flow-based warnings misfire inside libstdc++ at -O2 and above (string
  # concatenation, vector::insert of a range); the sanitizer build checks bounds for real.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
                                   -Wno-stringop-overread>
  $<$<BOOL:${PRAVIK_WERROR}>:-Werror>)
