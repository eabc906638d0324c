#include <cstdio>
#include <new>

#include "interrupt.h"
#include "translation.h"
#include "vessarun.h"

int main(int argc, char* argv[])
{
    Translation::Setup();
    Interrupt::Install();
    try {
        return VessaRun().Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "vessa-run: %s\n", _("out of memory"));
        return VessaRun::kUnreadable;
    }
}
