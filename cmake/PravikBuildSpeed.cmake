# Build time. Every test program and fuzz target links the whole static core; with the sanitizer
# build's objects the BFD linker takes a quarter of a minute for each, the LLVM linker a few
# seconds, so clang links with lld where it is installed.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  find_program(PRAVIK_LLD_PROGRAM ld.lld)
  if(PRAVIK_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Precompiled headers for the test programs: gtest, gmock and nlohmann/json are most of what a
# test source costs the compiler. A compiler cache cannot serve sources compiled on a precompiled
# header, and serves repeated builds better, so a build through a compiler launcher goes without.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(pravik_pch_default OFF)
else()
  set(pravik_pch_default ON)
endif()
option(PRAVIK_PCH "Precompile the third-party headers of the test programs" ${pravik_pch_default})
