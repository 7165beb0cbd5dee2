# Warnings for our own targets (not for third-party code built alongside).
# scripts/test fails on any warning a build prints; MIQVERA_WARNINGS_AS_ERRORS
# stops a build at the first one instead.
option(MIQVERA_WARNINGS_AS_ERRORS "Fail the build on any warning in our own code" OFF)
function(miqvera_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor)
  if(MIQVERA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
