# Build time. Every test program, benchmark and fuzz target links the whole core; with the
# sanitizer build's objects the BFD linker takes a quarter of a minute for each, the LLVM linker
# a few seconds, and on the release build's it needs about three times the LLVM linker's time,
# so both compilers link with lld where it is installed.
find_program(PRAVIK_LLD_PROGRAM ld.lld)
if(PRAVIK_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: parsing the standard and third-party headers again is a large part of what
# each source costs. A compiler cache cannot serve sources compiled on a precompiled header, and
# serves repeated builds better, so a build through a compiler launcher goes without.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(pravik_pch_default OFF)
else()
  set(pravik_pch_default ON)
endif()
option(PRAVIK_PCH "Precompile the standard and third-party headers" ${pravik_pch_default})

# pravik_share_pch(<target> <group> [OWN] HEADERS <header>...): the C++ sources of <target> start
# from the precompiled <header>s. The first target of <group> compiles them and the later ones
# take its copy, which needs the same compile flags; OWN compiles a copy for <target> alone.
function(pravik_share_pch target group)
  cmake_parse_arguments(PARSE_ARGV 2 arg "OWN" "" "HEADERS")
  if(NOT PRAVIK_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY PRAVIK_PCH_OWNER_${group})
  if(owner AND NOT arg_OWN)
    # The headers are C++ ones: the C sources take none.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.c$")
    set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  list(TRANSFORM arg_HEADERS REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>")
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
  if(NOT owner AND NOT arg_OWN)
    set_property(GLOBAL PROPERTY PRAVIK_PCH_OWNER_${group} ${target})
  endif()
endfunction()
