// Presses keys through the X server's test extension on a connection of
// its own, and returns at once: the toolkit's own simulator waits until
// each event has been handled, which adds its waiting to any time taken
// around it.
#ifndef KESTREL_BENCH_XKEYS_H
#define KESTREL_BENCH_XKEYS_H

class XKeys {
public:
    XKeys();
    ~XKeys();
    XKeys(const XKeys&) = delete;
    XKeys& operator=(const XKeys&) = delete;

    bool IsOk() const { return display != nullptr; }
    // keysym as X names them (XK_1, XK_space, XK_Control_L, ...).
    void Down(unsigned long keysym);
    void Up(unsigned long keysym);
    void Press(unsigned long keysym);

private:
    void Send(unsigned long keysym, bool down);

    void* display = nullptr;  // Display*, kept out of this header
};

#endif
