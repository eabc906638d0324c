/* Preloaded into Kestrel by a test: reports on standard error any change
 * to the environment or the locale made while fontconfig reads its
 * configuration on another thread. Such a change can free the environment's
 * table under the reader. The reading is held for a while, so that whatever
 * the program does meanwhile falls inside it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <locale.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static atomic_int readers;
static _Thread_local int reading;

static void *next(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

static void check(const char *call, const char *what)
{
    if (!reading && atomic_load(&readers) > 0)
        fprintf(stderr, "environment guard: %s(%s) while fontconfig reads\n", call,
                what ? what : "NULL");
}

int FcInit(void)
{
    int (*real)(void) = (int (*)(void))next("FcInit");
    atomic_fetch_add(&readers, 1);
    reading = 1;
    const struct timespec hold = {0, 300 * 1000 * 1000};
    nanosleep(&hold, NULL);
    const int result = real();
    reading = 0;
    atomic_fetch_sub(&readers, 1);
    return result;
}

int setenv(const char *name, const char *value, int overwrite)
{
    check("setenv", name);
    int (*real)(const char *, const char *, int) =
        (int (*)(const char *, const char *, int))next("setenv");
    return real(name, value, overwrite);
}

int unsetenv(const char *name)
{
    check("unsetenv", name);
    int (*real)(const char *) = (int (*)(const char *))next("unsetenv");
    return real(name);
}

int putenv(char *string)
{
    check("putenv", string);
    int (*real)(char *) = (int (*)(char *))next("putenv");
    return real(string);
}

char *setlocale(int category, const char *locale)
{
    /* Asking for the current locale changes nothing. */
    if (locale)
        check("setlocale", locale);
    char *(*real)(int, const char *) = (char *(*)(int, const char *))next("setlocale");
    return real(category, locale);
}
