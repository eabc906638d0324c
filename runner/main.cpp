#include <fcntl.h>

#include <cstdio>
#include <new>

#include "interrupt.h"
#include "translation.h"
#include "vessarun.h"

int main(int argc, char* argv[])
{
    // Started with a standard stream closed, the first file opened would
    // take its place, and the summary would be written into a report.
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
        if (fcntl(descriptor, F_GETFD) == -1)
            open("/dev/null", O_RDWR);
    Translation::Setup();
    Interrupt::Install();
    try {
        return VessaRun().Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vessa-run: %s\n", _("out of memory"));
        return VessaRun::kUnreadable;
    }
}
