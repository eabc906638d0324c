#include "diagnostics.h"

#include <cstdio>

#include "driver.h"

void ShowError(const char* message)
{
    std::fprintf(stderr, "error:%d:%s\n", line, message);
}

void yyerror(const char* /*message*/)
{
    ShowError(msg::kParseError);
}
