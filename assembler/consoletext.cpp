#include "consoletext.h"

#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

bool ConsoleText::outputIsUtf8 = false;
bool ConsoleText::errorIsUtf8 = false;

namespace {

// A locale that is not installed here still names its character set
// ("es_ES.UTF-8"), and the terminal follows the name.
bool NameSaysUtf8()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string name = value;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name.find(".utf-8") != std::string::npos || name.find(".utf8") != std::string::npos;
    }
    return false;
}

// The character set of the user's locale, asked for without keeping that
// locale: character classes must not change how sources are read.
bool LocaleIsUtf8()
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "") == nullptr)
        return NameSaysUtf8();
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, previous.c_str());
    return utf8;
}

}  // namespace

void ConsoleText::Setup()
{
    const bool outputIsTerminal = isatty(fileno(stdout)) != 0;
    const bool errorIsTerminal = isatty(fileno(stderr)) != 0;
    // Loading the locale costs time; only a terminal needs it.
    const bool utf8 = (outputIsTerminal || errorIsTerminal) && LocaleIsUtf8();
    outputIsUtf8 = utf8 && outputIsTerminal;
    errorIsUtf8 = utf8 && errorIsTerminal;
}

bool ConsoleText::IsUtf8Terminal(std::FILE* stream)
{
    return stream == stdout ? outputIsUtf8 : stream == stderr && errorIsUtf8;
}

void ConsoleText::Put(std::FILE* stream, const char* text)
{
    if (!IsUtf8Terminal(stream)) {
        std::fputs(text, stream);
        return;
    }
    // Latin-1 is the first 256 code points: two bytes for each above 127.
    // Converted in blocks, so that the stream gets the text in a few calls
    // and not one per byte.
    char block[512];
    std::size_t used = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (used + 2 > sizeof block) {
            std::fwrite(block, 1, used, stream);
            used = 0;
        }
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte < 0x80) {
            block[used++] = static_cast<char>(byte);
        } else {
            block[used++] = static_cast<char>(0xC0 | byte >> 6);
            block[used++] = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    std::fwrite(block, 1, used, stream);
}
