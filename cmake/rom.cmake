# The console side of the host build: the cartridge header tool, the ROM
# (a second CMake build with the cross toolchain, fed with this build's
# picture tables) and the emulator tests and benchmark that run it.
#
# Without the cross compiler or the emulator library the host build and its
# tests still work; the configure step says what is missing and which Debian
# package brings it (tools/install-deps.sh rom installs them all).

add_library(gbaheader_core STATIC tools/gbaheader/header.cpp)
target_include_directories(gbaheader_core PUBLIC tools/gbaheader)
add_executable(gbaheader tools/gbaheader/main.cpp tools/common/file_read.cpp tools/common/file_replace.cpp
               tools/common/output_check.cpp)
target_include_directories(gbaheader PRIVATE tools/common)
target_link_libraries(gbaheader PRIVATE gbaheader_core elfshore_cli)

if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(gbaheader_tests tools/gbaheader/header_test.cpp)
    target_link_libraries(gbaheader_tests PRIVATE gbaheader_core GTest::gtest_main)
    target_compile_definitions(gbaheader_tests PRIVATE GBAHEADER_PATH="$<TARGET_FILE:gbaheader>")
    add_dependencies(gbaheader_tests gbaheader)
    gtest_discover_tests(gbaheader_tests DISCOVERY_TIMEOUT 60)
endif()

option(ELFSHORE_ROM "Build the console ROM (needs arm-none-eabi-g++) and its emulator tests (need libmgba)" ON)
if(NOT ELFSHORE_ROM)
    return()
endif()
if(ELFSHORE_SANITIZE)
    message(STATUS "Console ROM: built by the plain build only, not by the sanitizer build")
    return()
endif()
find_program(ARM_NONE_EABI_GXX arm-none-eabi-g++)
if(NOT ARM_NONE_EABI_GXX)
    message(WARNING "Console ROM not built: arm-none-eabi-g++ is missing. "
                    "Install the Debian package gcc-arm-none-eabi (tools/install-deps.sh rom).")
    return()
endif()

include(ExternalProject)
set(ROM_DIR ${CMAKE_BINARY_DIR}/rom)
ExternalProject_Add(elfshore_rom
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/platform/gba
    BINARY_DIR ${ROM_DIR}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/arm-none-eabi.cmake
        -DCMAKE_BUILD_TYPE=Release
        -DELFSHORE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
        -DELFSHORE_WERROR=${ELFSHORE_WERROR}
        -DELFSHORE_GEN_DIR=${GEN_DIR}
        -DGBAHEADER=$<TARGET_FILE:gbaheader>
    BUILD_ALWAYS ON
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ROM_DIR}/elfshore.gba ${CMAKE_BINARY_DIR}/elfshore.gba
    BUILD_BYPRODUCTS ${ROM_DIR}/elfshore.gba ${ROM_DIR}/elfshore.elf
                     ${ROM_DIR}/elfshore-probe.gba ${ROM_DIR}/elfshore-probe.elf
    DEPENDS picture_tables gbaheader)

find_path(MGBA_INCLUDE_DIR mgba/flags.h)
find_library(MGBA_LIBRARY mgba)
if(NOT MGBA_INCLUDE_DIR OR NOT MGBA_LIBRARY)
    message(WARNING "Console ROM built, but not tested in the emulator: libmgba is missing. "
                    "Install the Debian package libmgba-dev (tools/install-deps.sh rom).")
    return()
endif()

add_library(romtest_harness STATIC
    tools/romtest/gba_session.cpp tools/romtest/elf_symbols.cpp tools/romtest/host_reference.cpp)
target_include_directories(romtest_harness PUBLIC tools/romtest ${CMAKE_SOURCE_DIR} ${MGBA_INCLUDE_DIR})
target_link_libraries(romtest_harness PUBLIC elfshore_tools ${MGBA_LIBRARY})
target_compile_definitions(romtest_harness PUBLIC
    ELFSHORE_ROM="${ROM_DIR}/elfshore.gba" ELFSHORE_ELF="${ROM_DIR}/elfshore.elf"
    PROBE_ROM="${ROM_DIR}/elfshore-probe.gba" PROBE_ELF="${ROM_DIR}/elfshore-probe.elf")
add_dependencies(romtest_harness elfshore_rom)

add_executable(elfshore-rom-bench tools/romtest/rom_bench.cpp)
target_link_libraries(elfshore-rom-bench PRIVATE romtest_harness elfshore_cli)

if(BUILD_TESTING)
    add_executable(elfshore_rom_tests tools/romtest/rom_tests.cpp)
    target_link_libraries(elfshore_rom_tests PRIVATE romtest_harness GTest::gtest_main)
    target_include_directories(elfshore_rom_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(elfshore_rom_tests PRIVATE ROM_BENCH_PATH="$<TARGET_FILE:elfshore-rom-bench>")
    add_dependencies(elfshore_rom_tests elfshore-rom-bench)
    gtest_discover_tests(elfshore_rom_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS rom)
endif()
