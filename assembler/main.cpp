#include <cstdio>

#include <unistd.h>

#include "driver.h"

int main(int argc, char* argv[])
{
    // Error lines are whole lines either way; unbuffered, each would be a
    // write of its own, and a reader such as the editor would wake up for
    // every one of them. A terminal still sees each line as it comes.
    if (!isatty(fileno(stderr)))
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
    return Assemble(argc, argv);
}
