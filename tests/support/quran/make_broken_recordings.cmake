# The first fifth of a recording's bytes, and a text file that is audio only by its name.
file(SIZE ${SOURCE} size)
math(EXPR kept "${size} / 5")
execute_process(COMMAND head -c ${kept} ${SOURCE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not cut ${SOURCE}")
endif()
file(WRITE ${NOT_AUDIO} "This is a text file, not a recording.\n")
