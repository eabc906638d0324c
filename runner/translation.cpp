#include "translation.h"

#include <langinfo.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "programlocation.h"

bool Translation::utf8 = false;

void Translation::Setup()
{
    // Only the texts and their characters follow the locale: numbers are
    // written the same everywhere, so that scripts can read them.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const std::string catalogs = ProgramLocation::CatalogFolder();
    bindtextdomain(kDomain, catalogs.c_str());
    textdomain(kDomain);
}

std::string Translation::FromLatin1(const std::string& text)
{
    if (!utf8)
        return text;
    std::string converted;
    converted.reserve(text.size());
    // Latin-1 is the first 256 code points: two bytes for each above 127.
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            converted += c;
        } else {
            converted += static_cast<char>(0xC0 | byte >> 6);
            converted += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return converted;
}

std::string Format(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return text;
}
