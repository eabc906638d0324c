#include "diagnostics.h"

#include <cstdio>

#include "consoletext.h"
#include "driver.h"

void ShowError(const char* message)
{
    std::fprintf(stderr, "error:%lld:", line);
    ConsoleText::Put(stderr, message);
    std::putc('\n', stderr);
}

void yyerror(const char* /*message*/)
{
    ShowError(msg::kParseError);
}
