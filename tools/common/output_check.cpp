#include "output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool closed_at_start[3];

// Why a write of print_output's failed, the first time one did; else 0.
int output_error;

// Opens a stand-in on each standard descriptor that is closed, lowest
// first, so that each open takes the number it stands in for. The shared
// libraries' constructors, which run before main, open files and close
// them again (checked with strace for every tool, the emulator library's
// included), and the tools' own static objects open none: by the time
// this runs, a closed descriptor is still closed.
void hold_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int got = ::open(fd == 0 ? "/dev/null" : "/dev/full", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got < 0)
            continue;   // no /dev: nothing to stand in with
        if (got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
        closed_at_start[fd] = true;
    }
}

// SIGQUIT stops a tool as INT, TERM and HUP do: its default action ends the
// run, and no core is dumped, neither as a file (the limit) nor to a
// program the system hands cores to (which ignores the limit).
void dump_no_core()
{
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}

bool standard_stream_closed(int fd)
{
    return fd >= 0 && fd <= 2 && closed_at_start[fd];
}

const char* standard_stream_name(int fd)
{
    return fd == 0 ? "standard input" : fd == 1 ? "standard output" : "standard error";
}

void print_output(std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && !output_error)
        output_error = errno;
}

int finish_output(const char* tool, int status)
{
    errno = 0;
    std::cout.flush();
    bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (lost) {
        const char* why = closed_at_start[1] ? "it is closed"
                          : errno             ? std::strerror(errno)
                          : output_error      ? std::strerror(output_error)
                                              : "an earlier write failed";
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", tool, why);
        status = status ? status : 1;
    }
    // What was said on standard error is lost too when that fails (closed
    // from the start, /dev/full): a run that said something and cannot
    // have been heard did not succeed.
    std::cerr.flush();
    if ((std::fflush(stderr) != 0 || std::ferror(stderr) || !std::cerr) && status == 0)
        status = 1;
    return status;
}

int tool_main(const char* tool, int (*body)(int, char**), int argc, char** argv)
{
    hold_standard_descriptors();
    dump_no_core();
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
