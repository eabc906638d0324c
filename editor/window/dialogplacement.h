// Every dialog, ours, the toolkit's message boxes and the file choosers,
// opens centred on the window it belongs to, or on the screen when it
// belongs to none; left alone, the window manager puts some of them at the
// screen's corner.
#ifndef KESTREL_DIALOGPLACEMENT_H
#define KESTREL_DIALOGPLACEMENT_H

class DialogPlacement {
public:
    // Once, after the toolkit is up: watches every window about to be shown.
    static void Install();
};

#endif
