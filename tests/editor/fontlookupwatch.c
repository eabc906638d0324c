/* Preloaded into Kestrel by a test: counts the font lookups (fontconfig's
 * pattern substitution, the first step of finding a font for a text) made
 * on the main thread, and reports them on standard error when the program
 * ends. Lookups on other threads are not counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

static atomic_int lookups;

/* fontconfig's own types, as plain C: FcBool is an int, FcMatchKind an
 * enumeration. */
int FcConfigSubstitute(void *config, void *pattern, int kind)
{
    int (*real)(void *, void *, int) =
        (int (*)(void *, void *, int))dlsym(RTLD_NEXT, "FcConfigSubstitute");
    if (syscall(SYS_gettid) == getpid())
        atomic_fetch_add(&lookups, 1);
    return real(config, pattern, kind);
}

__attribute__((destructor)) static void report(void)
{
    fprintf(stderr, "font lookups on the main thread: %d\n", atomic_load(&lookups));
}
