# Warning flags shared by every target of the project.
add_library(pravik_warnings INTERFACE)
target_compile_options(pravik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2
  # GCC 12 reports std::string concatenation as overlapping memcpy at -O2 and above
  # (a known false positive of its -Wrestrict).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<BOOL:${PRAVIK_WERROR}>:-Werror>)
