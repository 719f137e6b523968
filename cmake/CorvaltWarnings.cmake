# Warnings are errors in our own code; third-party headers come in as system includes.
function(corvalt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

# The framework and the game are a Windows program: their narrow literals are code page 932,
# as the log file, message boxes and texture-loading explanations expect.
function(corvalt_cp932_literals target)
  target_compile_options(${target} PRIVATE -fexec-charset=CP932)
endfunction()
