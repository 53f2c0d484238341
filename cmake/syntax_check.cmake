# The syntax pass of `make clang-check`: every unit a configured build
# compiles, as its compile_commands.json holds it, compiled once more by the
# same command with -fsyntax-only: the same flags (-Werror among them), no
# object written. The units run in parallel through a ninja file of their
# own, every one even after one fails, so that a pass names every error. A
# unit that makes a precompiled header is compiled whole, before the units
# that read it.
#
#   cmake -DBUILD=DIR [-DJOBS=N] -P cmake/syntax_check.cmake
#
# DIR is a build configured with -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# whose generated sources are made (the target picture_tables).

if(NOT BUILD)
    message(FATAL_ERROR "syntax check: no build folder; give -DBUILD=DIR")
endif()
get_filename_component(BUILD "${BUILD}" ABSOLUTE)
set(commands_file "${BUILD}/compile_commands.json")
if(NOT EXISTS "${commands_file}")
    message(FATAL_ERROR "syntax check: ${commands_file}: no such file; configure ${BUILD} with "
                        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON first")
endif()
find_program(NINJA ninja)
if(NOT NINJA)
    message(FATAL_ERROR "syntax check: no ninja here (the Debian package ninja-build)")
endif()

file(READ "${commands_file}" units)
string(JSON count ERROR_VARIABLE bad LENGTH "${units}")
if(bad OR count EQUAL 0)
    message(FATAL_ERROR "syntax check: ${commands_file}: no units to check ${bad}")
endif()

# A value in a ninja file: `$` is ninja's escape.
function(ninja_value out text)
    string(REPLACE "$" "$$" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rules "rule unit\n  command = cd \"$dir\" && $unit\n  description = $file\n")
set(headers "")
set(checks "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON command ERROR_VARIABLE bad GET "${units}" ${i} command)
    if(bad)
        message(FATAL_ERROR "syntax check: ${commands_file}: unit ${i} has no command line (configure the build with -G Ninja)")
    endif()
    string(JSON dir GET "${units}" ${i} directory)
    string(JSON file GET "${units}" ${i} file)
    ninja_value(command "${command}")
    ninja_value(dir "${dir}")
    ninja_value(file "${file}")
    if(command MATCHES " -emit-pch ")
        string(APPEND headers "build header${i}: unit\n  dir = ${dir}\n  unit = ${command}\n  file = ${file}\n")
        list(APPEND header_outputs header${i})
    else()
        string(APPEND checks "build unit${i}: unit || HEADERS\n  dir = ${dir}\n  unit = ${command} -fsyntax-only\n"
                             "  file = ${file}\n")
    endif()
endforeach()
if(header_outputs)
    string(JOIN " " after ${header_outputs})
    string(REPLACE " || HEADERS" " || ${after}" checks "${checks}")
else()
    string(REPLACE " || HEADERS" "" checks "${checks}")
endif()

set(pass "${BUILD}/syntax-check")
file(MAKE_DIRECTORY "${pass}")
file(WRITE "${pass}/build.ninja" "${rules}${headers}${checks}")
if(NOT JOBS)
    cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
# (no unit writes the file ninja would look for: each runs on every pass)
execute_process(COMMAND "${NINJA}" -C "${pass}" -k 0 -j ${JOBS} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "syntax check: the units above do not compile in ${BUILD}")
endif()
message(STATUS "syntax check: ${count} units of ${BUILD} compile")
