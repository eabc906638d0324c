// Reading the system's font configuration while the toolkit starts.
#ifndef KESTREL_FONTWARMUP_H
#define KESTREL_FONTWARMUP_H

class FontWarmup {
public:
    // Starts reading the configuration on another thread; the first text
    // the window measures then finds it read instead of waiting for it.
    // Once, when nothing will change the environment or the locale any
    // more: the reading thread looks at both.
    static void Start();
};

#endif
