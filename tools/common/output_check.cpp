#include "output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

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
