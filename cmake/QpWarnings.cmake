# Warnings for our own targets; third-party headers come in as system includes.
function(qp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  else()
    # Clang (the browser build's emcc) warns of init overloads that the scene classes add on purpose.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  # GCC 12's optimiser reports "literal" + std::string as an overlapping memcpy (-Wrestrict) inside the
  # standard library's own string code, a known false alarm of that compiler; it only shows in release.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
