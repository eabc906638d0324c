// Turning what tarnic printed into marks in the text: error lines with their
// ranges, syntax errors that stop the second pass, and the unrecognised
// characters found exactly where the scanner finds them.
#include <gtest/gtest.h>

#include "check/checkreport.h"
#include "spanishlocale.h"

namespace {
std::string Range(const std::string& text, const CheckReport::Diagnostic& d)
{
    return text.substr(d.start, d.end - d.start);
}
} // namespace

TEST(CheckReportTest, ErrorLinesMarkTheTextOfTheirLine)
{
    const std::string text = "program p\n  x: r1 = r64;  \r\njump(y)\nend\n";
    const CheckReport report("error:2:N\xfamero de registro incorrecto\n"
                             "error:3:Identificador desconocido\n"
                             "error:2:N\xfamero de registro incorrecto\n"
                             "error:9:parse error\n",
                             "; header\n", text);
    const auto& d = report.GetDiagnostics();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_FALSE(d[0].warning);
    EXPECT_EQ(d[0].line, 2);
    EXPECT_EQ(Range(text, d[0]), "x: r1 = r64;");
    EXPECT_EQ(d[0].message, wxString::FromUTF8("N\xc3\xbamero de registro incorrecto"));
    EXPECT_EQ(Range(text, d[1]), "jump(y)");
    // The second pass's repetition of the first pass's report is dropped.
    // A line beyond the text is the text's last line: here the empty one
    // after the final line end.
    EXPECT_EQ(d[2].line, 5);
    EXPECT_TRUE(report.SecondPassStopped());
    EXPECT_TRUE(report.ListingValid());
    EXPECT_TRUE(report.GetEntries().empty());
}

TEST(CheckReportTest, ErrorsThatLetTheSecondPassRunKeepTheListing)
{
    const CheckReport report("error:2:Identificador desconocido\n",
                             "; h\n      2       2  0000  430000904000  0000\n",
                             "program p\njump(y)\nend\n");
    EXPECT_FALSE(report.SecondPassStopped());
    ASSERT_EQ(report.GetEntries().size(), 1u);
    EXPECT_EQ(report.GetEntries()[0].word, 0x430000904000u);
}

TEST(CheckReportTest, UnrecognisedCharactersAreFoundWhereTheScannerFindsThem)
{
    // "$" and "%" start numbers only before a digit of their base; "}" out
    // of a comment, "#" and a two-byte letter are never recognised, and
    // nothing inside a comment counts.
    const std::string text = "program p { #no $ here }\nr1 = $1F + %7, # ;\n"
                             "r2 = % $g } \xc3\xa1;\nend\n";
    const CheckReport report("", "", text);
    std::vector<std::string> found;
    for (const auto& d : report.GetDiagnostics()) {
        EXPECT_TRUE(d.warning);
        found.push_back(Range(text, d));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"#", "%", "$", "}", "\xc3\xa1"}));
    EXPECT_EQ(report.GetDiagnostics()[0].line, 2);
    EXPECT_EQ(report.GetDiagnostics()[4].line, 3);
    EXPECT_EQ(report.GetDiagnostics()[4].character, wxString::FromUTF8("\xc3\xa1"));
}

TEST(CheckReportTest, TheWordsOfAMarkAreLookedUpOnlyWhenAsked)
{
    // A report is read on another thread, where the interface's
    // translations must not be looked up: it holds only what tarnic and
    // the text said, and the window words the message.
    const SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    const CheckReport report("error:1:Identificador desconocido\n", "", "program p # ;\nend\n");
    ASSERT_EQ(report.GetDiagnostics().size(), 2u);
    const CheckReport::Diagnostic& error = report.GetDiagnostics()[0];
    const CheckReport::Diagnostic& stray = report.GetDiagnostics()[1];
    EXPECT_EQ(CheckReport::MessageOf(error), "Identificador desconocido");
    EXPECT_TRUE(stray.message.empty()) << stray.message;
    EXPECT_EQ(stray.character, "#");
    EXPECT_EQ(CheckReport::MessageOf(stray),
              wxString::FromUTF8("El ensamblador no reconoce el car\xc3\xa1" "cter '#'"));
}

TEST(CheckReportTest, StrayCharactersMakeFewMarksHoweverMany)
{
    // A run of one character is one mark; "$$1" is a stray "$" and a number.
    const std::string runs = "program p\nr1 = r2 ####### $$1 ;\nend\n";
    const CheckReport merged("", "", runs);
    std::vector<std::string> found;
    for (const auto& d : merged.GetDiagnostics())
        found.push_back(Range(runs, d));
    EXPECT_EQ(found, (std::vector<std::string>{"#######", "$"}));

    // Stray characters that differ each make a mark, up to a limit.
    std::string many = "program p\n";
    for (int i = 0; i < 100000; ++i)
        many += "#@";
    const CheckReport capped("", "", many + "\nend\n");
    EXPECT_EQ(capped.GetDiagnostics().size(), 1000u);
    EXPECT_EQ(Range(many, capped.GetDiagnostics().back()), "@");
}

TEST(CheckReportTest, ACleanTextHasNoMarks)
{
    const CheckReport report("", "", "program p { # in a comment }\nr1 = r1 + r2\nend\n");
    EXPECT_TRUE(report.GetDiagnostics().empty());
}
