# Our own code builds warning-free; the builds that scripts/test and CI make turn warnings into
# errors (CORVALT_WARNINGS_AS_ERRORS), a user's own build with another compiler does not.
# Third-party headers come in as system includes.
option(CORVALT_WARNINGS_AS_ERRORS "Turn compiler warnings into errors" OFF)

function(corvalt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12 reports -Wrestrict inside libstdc++'s std::string at -O2 and above where no overlap
  # can happen (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(CORVALT_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The framework and the game are a Windows program: their narrow literals are code page 932,
# as the log file, message boxes and texture-loading explanations expect.
# Their non-ASCII literals are written as escaped code page 932 bytes, which every compiler
# takes; GCC also converts any plain one (clang knows no execution character set but UTF-8).
function(corvalt_cp932_literals target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=CP932)
  endif()
endfunction()
