# Warning flags shared by every target of the project, C and C++ alike; the C++-only ones apply
# to C++ sources only, so C sources build without warnings too.
add_library(pravik_warnings INTERFACE)
target_compile_options(pravik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  # GCC 12's flow-based warnings misfire inside libstdc++ at -O2 and above (string
  # concatenation, vector::insert of a range); the sanitizer build checks bounds for real.
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
                                   -Wno-stringop-overread>
  $<$<BOOL:${PRAVIK_WERROR}>:-Werror>)
