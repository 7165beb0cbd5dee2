# Warnings for our own targets (not for third-party code built alongside).
function(miqvera_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor)
endfunction()
