#include <csignal>
#include <cstdio>
#include <new>

#include <fcntl.h>
#include <unistd.h>

#include "consoletext.h"
#include "diagnostics.h"
#include "driver.h"

namespace {

// A caller may start the program with standard input, output or error
// closed; the next file opened would then take that number, and messages
// meant for the console would be written into the .mic file. Each closed
// one gets /dev/null, which takes the lowest free number: its own.
bool ReopenClosedStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1)
            continue;
        const int null = open("/dev/null", O_RDWR);
        if (null != descriptor)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Without /dev/null no output could be trusted: nothing is written.
    if (!ReopenClosedStandardDescriptors())
        return 2;
    // Error lines are whole lines either way; unbuffered, each would be a
    // write of its own, and a reader such as the editor would wake up for
    // every one of them. A terminal sees each line as it comes.
    if (isatty(fileno(stderr)))
        std::setvbuf(stderr, nullptr, _IOLBF, 1 << 12);
    else
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
    ConsoleText::Setup();
    // A file-size limit or a reader that went away would kill the program
    // half-way through an output; as failed writes they are reported, and
    // the incomplete outputs removed.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return Assemble(argc, argv);
    } catch (const std::bad_alloc&) {
        // Ends through exit, which writes out what the streams hold.
        FatalError(msg::kOutOfMemory);
    }
}
