#include "guitest.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

void PumpEvents(int ms)
{
    wxStopWatch clock;
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    } while (clock.Time() < ms);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch clock;
    while (!condition()) {
        if (clock.Time() > timeoutMs)
            return false;
        PumpEvents(10);
    }
    return true;
}
