// The assembler's texts on standard output and standard error. They are
// Latin-1 bytes, and files and pipes get them unchanged, since the editor
// and scripts read them so; a terminal whose locale is UTF-8 gets them in
// UTF-8, so that whoever reads them there sees the accented letters.
#ifndef TARNIC_CONSOLETEXT_H
#define TARNIC_CONSOLETEXT_H

#include <cstdio>

class ConsoleText {
public:
    // Looks at both streams and at the locale; once, before any output.
    static void Setup();
    // Writes Latin-1 text to stream (standard output or standard error).
    static void Put(std::FILE* stream, const char* text);

private:
    static bool IsUtf8Terminal(std::FILE* stream);

    static bool outputIsUtf8;
    static bool errorIsUtf8;
};

#endif
