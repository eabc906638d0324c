// The program's texts in the user's language, through gettext: the
// catalogs are looked up relative to the program's own folder, so that the
// build tree and any installation prefix work alike.
#ifndef VESSA_RUN_TRANSLATION_H
#define VESSA_RUN_TRANSLATION_H

#include <libintl.h>

#include <string>

#define _(text) gettext(text)
// Marks a text for the catalog where it is defined; translated where shown.
#define N_(text) text

class Translation {
public:
    static constexpr const char* kDomain = "vessa-run";

    // Takes the locale from the environment and binds the catalogs. Once,
    // before any text is looked up.
    static void Setup();
    // Whether texts are written in UTF-8 (the locale's character set).
    static bool Utf8() { return utf8; }
    // Latin-1 bytes (tarnic's messages) in the locale's character set.
    static std::string FromLatin1(const std::string& text);

private:
    static bool utf8;
};

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
