#include <csignal>
#include <cstdio>
#include <new>

#include <unistd.h>

#include "consoletext.h"
#include "diagnostics.h"
#include "driver.h"

int main(int argc, char* argv[])
{
    // Error lines are whole lines either way; unbuffered, each would be a
    // write of its own, and a reader such as the editor would wake up for
    // every one of them. A terminal still sees each line as it comes.
    if (!isatty(fileno(stderr)))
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
