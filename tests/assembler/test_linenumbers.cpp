// Line numbers of sources longer than a 32-bit count: a source of 2^31
// lines is too large to write here, so the scan starts just below that.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "driver.h"
#include "grammar.h"
#include "instruction.h"
#include "scanner.h"

namespace {

TEST(LineNumbers, CountOnPastTwoToTheThirtyFirst)
{
    // Line ends in comments, after a ";" and alone all count. The register
    // is reported by the scanner and by the move.
    std::string text = "program\n{ a\n}\njump(nowhere);\n\nr1 = r99 end\n";
    FILE* source = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(source, nullptr);
    primeraPasada = 0;  // the second pass, which reports both faults
    dir = 0;
    line = INT_MAX;
    ClearInstruction();
    ScannerReset(source, false);
    testing::internal::CaptureStderr();
    yyparse();
    std::fflush(stderr);
    const std::string errors = testing::internal::GetCapturedStderr();
    std::fclose(source);
    EXPECT_EQ(errors,
              "error:2147483650:Identificador desconocido\n"
              "error:2147483652:N\xfamero de registro incorrecto\n"
              "error:2147483652:N\xfamero de registro incorrecto\n");
    EXPECT_EQ(line, INT_MAX + 6ll);
    line = 1;
    primeraPasada = 1;
}

}  // namespace
