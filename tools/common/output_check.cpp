#include "output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <exception>
#include <new>

int finish_output(const char* tool, int status)
{
    errno = 0;
    std::cout.flush();
    bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (!lost)
        return status;
    const char* why = errno ? std::strerror(errno) : "an earlier write failed";
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", tool, why);
    return status ? status : 1;
}

int tool_main(const char* tool, int (*body)(int, char**), int argc, char** argv)
{
    int status;
    try {
        status = body(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool);
        status = 1;
    } catch (const std::exception& e) {
        // What the tool did not foresee is still one line, not an abort.
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        status = 1;
    }
    return finish_output(tool, status);
}
