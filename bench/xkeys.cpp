/*
 * Turns keysyms into key codes and fakes their events on an X connection that is opened with the
 * object and closed with it.
 */
#include "xkeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XKeys::XKeys() : display(XOpenDisplay(nullptr))
{
}

XKeys::~XKeys()
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

void XKeys::Send(unsigned long keysym, bool down)
{
    Display* x = static_cast<Display*>(display);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, keysym), down, CurrentTime);
    // Without this the event could wait in Xlib's buffer.
    XFlush(x);
}

void XKeys::Down(unsigned long keysym)
{
    Send(keysym, true);
}

void XKeys::Up(unsigned long keysym)
{
    Send(keysym, false);
}

void XKeys::Press(unsigned long keysym)
{
    Send(keysym, true);
    Send(keysym, false);
}
