# cmake -DNM=<nm> -DLIBRARY=<shared library> -DOUTPUT=<file> -P Exports.cmake
#
# Writes the names that the library exports into the file, one a line, and leaves the file as it
# is when they have not changed.

execute_process(COMMAND "${NM}" --dynamic --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[^\n]* ([^ \n]+)\n" "\\1\n" names "${symbols}")
set(before "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" before)
endif()
if(NOT names STREQUAL before)
    file(WRITE "${OUTPUT}" "${names}")
endif()
