// Tells when a window the bench waits for has been painted by the toolkit
// in its own course (an expose from the X server), without forcing any
// paint: it sees every paint event, lets the chosen window paint, and
// notes the moment its painting ended.
#ifndef KESTREL_BENCH_PAINTWATCH_H
#define KESTREL_BENCH_PAINTWATCH_H

#include <functional>

#include <wx/eventfilter.h>

#include "benchwindow.h"

class wxWindow;

class PaintWatch : public wxEventFilter {
public:
    using Match = std::function<bool(wxWindow* window)>;

    PaintWatch();
    ~PaintWatch() override;
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // Waits for the next paint of a window that match accepts.
    void Arm(Match match);
    bool Painted() const { return painted; }
    BenchClock::time_point When() const { return when; }

    int FilterEvent(wxEvent& event) override;

private:
    Match match;
    bool painted = false;
    bool inside = false;
    BenchClock::time_point when;
};

#endif
