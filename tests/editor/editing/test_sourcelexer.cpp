// Colouring: every text class as the assembler's scanner reads it, and the
// control styled lazily through the style-needed event.
#include <gtest/gtest.h>

#include <string>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "window/mainframe.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "editing/stc.h"

namespace {

// One letter per byte: '.' default, 'c' comment, 'n' number, 'k' keyword,
// 'r' register.
char Letter(char style)
{
    switch (style) {
    case SourceLanguage::STYLE_COMMENT: return 'c';
    case SourceLanguage::STYLE_NUMBER: return 'n';
    case SourceLanguage::STYLE_KEYWORD: return 'k';
    case SourceLanguage::STYLE_REGISTER: return 'r';
    // Any style without a letter of its own shows as a dot, not just the default one.
    default: return '.';
    }
}

std::string Classified(const std::string& text, bool inComment = false, bool* endsInComment = nullptr)
{
    std::string styles(text.size(), '\0');
    // One style is written for each byte, so the buffer has the length of the text beforehand. The
    // result tells whether the text ends inside a comment. Taking the address of element 0 is
    // allowed for an empty string too.
    const bool open = SourceLexer::Classify(text.data(), text.size(), inComment, &styles[0]);
    if (endsInComment)
        *endsInComment = open;
    // Styles are turned into letters in place, so a failed comparison prints something readable.
    for (char& s : styles)
        s = Letter(s);
    return styles;
}

// Both strings must have the same length in bytes: a line end written as two escapes counts twice,
// and so does an accented letter in UTF-8.
struct LexCase {
    const char* text;
    const char* styles;
};

class Lexing : public ::testing::TestWithParam<LexCase> {};

TEST_P(Lexing, ClassifiesLikeTheScanner)
{
    EXPECT_EQ(GetParam().styles, Classified(GetParam().text)) << "text: " << GetParam().text;
}

// The splits follow from taking the longest valid piece and starting afresh. In "%78" the number
// "%7" ends at the 8, which is no octal digit but begins a decimal number, so all three bytes are
// numbers. In "0x1F" only the 0 is one, and "x1F" is a name. An underscore may continue a name but
// not begin it: "r1_" is no register, while "_nop" is a skipped character and then a keyword.
INSTANTIATE_TEST_SUITE_P(TextClasses, Lexing, ::testing::Values(
    // Keywords in any case; a longer name is not a keyword.
    LexCase{"nop NOP Nop nopx nop1", "kkk.kkk.kkk.........."},
    LexCase{"comp uflag mflag Program end", "kkkk.kkkkk.kkkkk.kkkkkkk.kkk"},
    LexCase{"muse uz halt", "kkkk.kk.kkkk"},
    // Registers in their own colour; near misses are plain names.
    LexCase{"r0 R63 r007 r100 rq RQ", "rr.rrr.rrrr.rrrr.rr.rr"},
    LexCase{"ira0 ira3 IRB2 ira4 irb", "rrrr.rrrr.rrrr........."},
    LexCase{"r r1a r1_ rq1 ra", "................"},
    // Numbers in three bases and the longest-match splits.
    LexCase{"12 017 $ff $FF %17", "nn.nnn.nnn.nnn.nnn"},
    LexCase{"12a", "nn."},
    LexCase{"0x1F", "n..."},
    LexCase{"%78", "nnn"},
    LexCase{"%8 $g $ %", ".n......."},
    LexCase{"$1g", "nn."},
    LexCase{"r12+nop", "rrr.kkk"},
    // Comments end at the first "}", across lines, open to the end.
    LexCase{"{ a { b } c }", "ccccccccc...."},
    LexCase{"nop {x\ny\r\nz} ret", "kkk.cccccccc.kkk"},
    LexCase{"{$ directive }", "cccccccccccccc"},
    LexCase{"{ open\nnop", "cccccccccc"},
    // Only 7-bit letters make names; anything else is skipped text.
    LexCase{"_nop", ".kkk"},
    LexCase{"nop\xc3\xa9ret", "kkk..kkk"},
    LexCase{"(* x *) // y", "............"},
    LexCase{"a:\tjump b;", "...kkkk..."}));

TEST(LexingState, ResumesInsideACommentAndReportsItsEnd)
{
    bool open = false;
    // The first five bytes, line end included, belong to the comment that was already open; the
    // "}" is still part of it.
    EXPECT_EQ("ccccc.kkk", Classified("x\n y} nop", true, &open));
    EXPECT_FALSE(open);
    EXPECT_EQ("kkk.ccc", Classified("nop {x\n", false, &open));
    EXPECT_TRUE(open);
    // Empty text has nothing to close the comment, so the state passes through unchanged.
    EXPECT_EQ("", Classified("", true, &open));
    EXPECT_TRUE(open);
}

class LexedControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "lexer", wxDefaultPosition, wxSize(600, 400));
        stc = new Stc(frame, wxID_ANY);
        // A bare control with just the lexer attached: what these tests see does not depend on the
        // main frame.
        SourceLexer::Attach(*stc);
        frame->Show();
        PumpEvents();
    }

    void TearDown() override
    {
        frame->Destroy();
        // Destroy() puts off the deletion of a frame until events are handled, so they are pumped
        // before the next test starts. The control goes with its parent.
        PumpEvents();
    }

    std::string StylesOfLine(int line)
    {
        std::string styles;
        // Stops before the line end characters, so the letters cover the visible text alone.
        for (int pos = stc->PositionFromLine(line); pos < stc->GetLineEndPosition(line); ++pos)
            styles += Letter(static_cast<char>(stc->GetStyleAt(pos)));
        return styles;
    }

    wxFrame* frame = nullptr;
    Stc* stc = nullptr;
};

TEST_F(LexedControl, RestylesFollowingLinesWhenACommentOpensAndCloses)
{
    stc->SetText("nop;\nr5;\n12;\n");
    // Styles the whole document now instead of waiting for a paint; -1 stands for its end.
    stc->Colourise(0, -1);
    ASSERT_EQ("kkk.", StylesOfLine(0));
    ASSERT_EQ("rr.", StylesOfLine(1));

    stc->InsertText(0, "{");
    stc->Colourise(0, -1);
    EXPECT_EQ("ccccc", StylesOfLine(0));
    EXPECT_EQ("ccc", StylesOfLine(1));
    EXPECT_EQ("ccc", StylesOfLine(2));

    stc->InsertText(stc->PositionFromLine(1) + 1, "}");
    stc->Colourise(0, -1);
    EXPECT_EQ("ccn.", StylesOfLine(1));
    EXPECT_EQ("nn.", StylesOfLine(2));

    // Without the opening brace the "}" is plain text and the "r" before it a plain name, but the
    // 5 stays a number.
    stc->DeleteRange(0, 1);
    stc->Colourise(0, -1);
    EXPECT_EQ("kkk.", StylesOfLine(0));
    EXPECT_EQ("..n.", StylesOfLine(1));
}

TEST_F(LexedControl, TypingInALongSourceStylesOnlyWhatIsShown)
{
    std::string text;
    // Each line has 33 bytes, so the document has 3.3 million. The limit of one hundredth used
    // below is 33000 bytes or 1000 lines, far more than the window can show.
    for (int i = 0; i < 100000; ++i)
        text += "    r1 = r2 + r3, jump etiqueta;\n";
    stc->SetText(text);
    stc->GotoPos(0);
    frame->Raise();
    stc->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return stc->HasFocus(); }));
    PumpEvents(200);
    // Without this the limit below would also hold if nothing had been styled at all.
    ASSERT_GT(stc->GetEndStyled(), 0);
    EXPECT_LT(stc->GetEndStyled(), stc->GetLength() / 100);

    wxUIActionSimulator sim;
    // No "}" follows in the text, so this comment reaches to the very end. It is the worst case:
    // restyling all it affects would mean the whole document.
    sim.Text("{");
    ASSERT_TRUE(WaitFor([&] { return stc->GetCharAt(0) == '{'; }));
    PumpEvents(200);
    EXPECT_EQ(std::string(stc->GetLineEndPosition(1) - stc->PositionFromLine(1), 'c'), StylesOfLine(1))
        << "the open comment reaches the next shown line";
    EXPECT_LT(stc->GetEndStyled(), stc->GetLength() / 100);
}

TEST(EditorColours, EachTextClassShowsInItsColourAndTheFixedFont)
{
    MainFrame* frame = OpenMainFrame();
    Stc* stc = frame->GetEditor();
    stc->SetText("Nop r5 ira2 $1F { note } label nopx");
    stc->Colourise(0, -1);
    const struct {
        const char* text;
        wxColour colour;
    } cases[] = {
        {"Nop", wxColour(0, 0, 255)},      {"r5", wxColour(176, 96, 0)},
        {"ira2", wxColour(176, 96, 0)},    {"$1F", wxColour(128, 0, 128)},
        {"note", wxColour(0, 128, 0)},     {"label", *wxBLACK},
        {"nopx", *wxBLACK},
    };
    for (const auto& c : cases) {
        // Find() gives a character index, which serves as a position because the text is pure
        // ASCII. It minds case, so "nopx" is not found at "Nop".
        const int pos = stc->GetText().Find(c.text);
        ASSERT_NE(wxNOT_FOUND, pos) << c.text;
        EXPECT_EQ(c.colour, stc->StyleGetForeground(stc->GetStyleAt(pos))) << c.text;
        EXPECT_EQ(*wxWHITE, stc->StyleGetBackground(stc->GetStyleAt(pos))) << c.text;
        EXPECT_EQ(10, stc->StyleGetSize(stc->GetStyleAt(pos))) << c.text;
    }
    EXPECT_TRUE(stc->StyleGetFont(wxSTC_STYLE_DEFAULT).IsFixedWidth());
    CloseMainFrame(frame);
}

} // namespace
