// Helpers for tests that drive real windows.
#ifndef KESTREL_TESTS_GUITEST_H
#define KESTREL_TESTS_GUITEST_H

#include <functional>

// Runs the event loop for about ms milliseconds, so that posted events,
// idle processing and simulated input take effect.
void PumpEvents(int ms = 50);

// Runs the event loop until condition holds or timeoutMs passes; returns
// whether it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000);

#endif
