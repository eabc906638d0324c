#include "fontwarmup.h"

#include <thread>

#include <fontconfig/fontconfig.h>

void FontWarmup::Start()
{
    // The text library reads the configuration only when the first window
    // measures text, and that window then waits for it: some ten
    // milliseconds of files and caches, while the toolkit's own start (its
    // theme above all) keeps one core busy and leaves the other idle.
    // Fontconfig keeps the configuration of whichever thread finishes first,
    // so reading it here is safe whoever asks next.
    std::thread([] { FcInit(); }).detach();
}
