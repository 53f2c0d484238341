# Cross-compiling for the console's ARM7TDMI with Debian's arm-none-eabi
# toolchain (package gcc-arm-none-eabi). Freestanding C++: no exceptions, no
# RTTI, no thread-safe statics, no C library or start files; unused sections
# are dropped at link time. Code is Thumb unless a file asks for ARM.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

find_program(ARM_NONE_EABI_GXX arm-none-eabi-g++)
if(NOT ARM_NONE_EABI_GXX)
    message(FATAL_ERROR "arm-none-eabi-g++ not found: install the Debian package gcc-arm-none-eabi "
                        "(tools/install-deps.sh rom)")
endif()
get_filename_component(ARM_NONE_EABI_BIN ${ARM_NONE_EABI_GXX} DIRECTORY)

set(CMAKE_C_COMPILER ${ARM_NONE_EABI_BIN}/arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER ${ARM_NONE_EABI_GXX})
set(CMAKE_ASM_COMPILER ${ARM_NONE_EABI_BIN}/arm-none-eabi-gcc)
set(CMAKE_OBJCOPY ${ARM_NONE_EABI_BIN}/arm-none-eabi-objcopy CACHE FILEPATH "objcopy for the ROM image")
set(CMAKE_SIZE ${ARM_NONE_EABI_BIN}/arm-none-eabi-size CACHE FILEPATH "size of the ROM sections")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(ARM_CPU_FLAGS "-mcpu=arm7tdmi -mthumb -mthumb-interwork")
set(CMAKE_C_FLAGS_INIT "${ARM_CPU_FLAGS} -ffreestanding -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${ARM_CPU_FLAGS} -ffreestanding -ffunction-sections -fdata-sections \
-fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit -fno-unwind-tables")
set(CMAKE_ASM_FLAGS_INIT "${ARM_CPU_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -nostartfiles -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
