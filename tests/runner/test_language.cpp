// Messages in the locale's language; stop names, JSON keys and tarnic's
// own Spanish messages as they are.
#include <gtest/gtest.h>

#include "vessarunprocess.h"

namespace {

// The settings stay with the object for its later runs, so one call before the first Run is
// enough. The language comes from LANGUAGE, while LC_ALL sets UTF-8 for the accented letters.
void Spanish(VessaRunProcess& run)
{
    run.SetEnvironment("LC_ALL=C.UTF-8");
    run.SetEnvironment("LANGUAGE=es");
}

TEST(Language, SpanishSummaryKeepsTheStopName)
{
    VessaRunProcess run;
    Spanish(run);
    run.CopyExample("subroutine.src");
    // With no room on the stack, the call at address 1 faults. The cycle count is 1, which checks
    // the singular "ciclo"; the report below has the plural.
    const RunResult result = run.Run({"--stack", "0", "subroutine.src"});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "fault en 0001 (subroutine.src:10) tras 1 ciclo: llamada con la pila de subrutinas llena");
    EXPECT_NE(result.out.find("dirección siguiente 0001\n"), std::string::npos) << result.out;
}

TEST(Language, SpanishTestReportAndErrors)
{
    VessaRunProcess run;
    Spanish(run);
    run.CopyExample("multiply.src");
    run.WriteFile("t.test", "case mal\n  set r1 = 2, r2 = 2\n  expect r3 = 5\n");
    const RunResult report = run.Run({"--test", "t.test", "multiply.src"});
    EXPECT_EQ(report.exitCode, 6);
    // 2 times 2 gives 4, so expecting 5 fails the case on purpose and brings out the whole Spanish
    // report.
    EXPECT_EQ(report.out,
              "FALLA mal (línea 1)\n"
              "  r3: se esperaba 0x0005 (5), se obtuvo 0x0004 (4)\n"
              "  parada: halt en 0007 (multiply.src:18) tras 83 ciclos\n"
              "superados: 0, fallidos: 1\n");
    run.WriteFile("t.test", "case a\n  sett r1 = 1\n");
    const RunResult bad = run.Run({"--test", "t.test", "multiply.src"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("t.test:2: \"sett\" no es una línea de un fichero de pruebas"), std::string::npos)
        << bad.err;
    const RunResult usage = run.Run({});
    EXPECT_EQ(usage.err, "vessa-run: no se ha indicado ningún programa\n"
                         "vessa-run: pruebe \"vessa-run --help\" para más información\n");
}

TEST(Language, JsonIsTheSameInEveryLanguage)
{
    VessaRunProcess run;
    run.CopyExample("conditions.src");
    // This run must come before the call to Spanish, which changes the environment of the runs
    // after it.
    const RunResult english = run.Run({"--json", "--set", "r5=3", "conditions.src"});
    Spanish(run);
    const RunResult spanish = run.Run({"--json", "--set", "r5=3", "conditions.src"});
    EXPECT_EQ(english.exitCode, 5);
    EXPECT_EQ(spanish.out, english.out);
    EXPECT_EQ(FlattenJson(spanish.out).at("fault/kind"), "\"empty-address\"");
}

TEST(Language, TarnicsLatin1MessagesShowInUtf8)
{
    VessaRunProcess run;
    Spanish(run);
    run.WriteFile("bad.src", "program bad\norg 5000;\nnop\nend\n");
    const RunResult result = run.Run({"bad.src"});
    EXPECT_EQ(result.exitCode, 2);
    // The two bytes c3 b3 are ó in UTF-8. Latin-1 has the single byte f3, so a message passed on
    // unconverted would not match.
    EXPECT_NE(result.err.find("bad.src:2: Direcci\xc3\xb3n fuera de rango"), std::string::npos) << result.err;
}

}  // namespace
