# Warning flags shared by every target of the project.
add_library(pravik_warnings INTERFACE)
target_compile_options(pravik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wformat=2
  $<$<BOOL:${PRAVIK_WERROR}>:-Werror>)
