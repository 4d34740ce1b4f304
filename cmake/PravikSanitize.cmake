# Sanitizer and fuzzing instrumentation, applied to everything the build compiles.
if(PRAVIK_SANITIZE)
  # A report names file and line from the line tables alone (-g1); the rest of the debug
  # information only made the objects larger and the links slower. -O1, as the sanitizers'
  # own documentation advises: unoptimised, each simulated register access (the block lookup,
  # the machine's lock, the mapped window) cost some fifty times its release time, and the
  # tests that move a flash's whole user area through the I2C engine ran for minutes.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g1 -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PRAVIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PRAVIK_FUZZ needs clang")
  endif()
  # libFuzzer's coverage without its table of instrumented addresses (pc-table): the fuzzer
  # steers by the inline counters alone, while the table's quarter of a million code addresses
  # were relocated at every start and scanned as pointers by every leak check.
  add_compile_options(-fsanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp)
endif()
