/*
 * Styles the control on demand. The control raises a style-needed event, StyleTo widens the
 * request to whole lines, and Classify fills a buffer with one style per byte, which is then
 * written back in one go. The only state carried between runs is the styling already in the
 * control: the byte before a line start tells whether a comment is still open there.
 */
#include "editing/sourcelexer.h"

#include <vector>

#include <wx/stc/stc.h>

#include "language/sourcelanguage.h"
#include "language/sourcescanner.h"

namespace {

// The colour class of a token; what the scanner skips keeps the default.
char StyleOf(SourceScanner::Kind kind)
{
    switch (kind) {
    case SourceScanner::Kind::Keyword: return SourceLanguage::STYLE_KEYWORD;
    case SourceScanner::Kind::Register: return SourceLanguage::STYLE_REGISTER;
    case SourceScanner::Kind::Number: return SourceLanguage::STYLE_NUMBER;
    default: return SourceLanguage::STYLE_DEFAULT;
    }
}

} // namespace

void SourceLexer::Attach(wxStyledTextCtrl& stc)
{
    // With the container lexer the control does no lexing itself and sends the event bound below
    // instead.
    stc.SetLexer(wxSTC_LEX_CONTAINER);
    stc.Bind(wxEVT_STC_STYLENEEDED, &SourceLexer::OnStyleNeeded);
}

void SourceLexer::OnStyleNeeded(wxStyledTextEvent& event)
{
    auto* stc = wxDynamicCast(event.GetEventObject(), wxStyledTextCtrl);
    if (stc)
        StyleTo(*stc, event.GetPosition());
}

void SourceLexer::StyleTo(wxStyledTextCtrl& stc, int endPos)
{
    // Restart at a line start: no token but a comment spans lines, and the
    // comment state there follows from the style before it.
    const int start = stc.PositionFromLine(stc.LineFromPosition(stc.GetEndStyled()));
    const int lastLine = stc.LineFromPosition(endPos);
    const int end = lastLine + 1 < stc.GetLineCount() ? stc.PositionFromLine(lastLine + 1)
                                                      : stc.GetLength();
    if (end <= start)
        return;

    // Raw bytes, because positions and styles count bytes: a character of two UTF-8 bytes needs
    // two styles.
    const wxCharBuffer text = stc.GetTextRangeRaw(start, end);
    std::vector<char> styles(end - start);
    Classify(text.data(), styles.size(), IsInsideComment(stc, start), styles.data());
    stc.StartStyling(start);
    stc.SetStyleBytes(static_cast<int>(styles.size()), styles.data());
}

bool SourceLexer::IsInComment(wxStyledTextCtrl& stc, int pos)
{
    // IsInsideComment reads the style of the byte before pos, which is stale or unset beyond the
    // styled end.
    if (stc.GetEndStyled() < pos)
        StyleTo(stc, pos);
    return IsInsideComment(stc, pos);
}

bool SourceLexer::IsInsideComment(wxStyledTextCtrl& stc, int pos)
{
    // A comment ends with the first "}", so a comment-styled character other
    // than "}" leaves the comment open.
    return pos > 0 && stc.GetStyleAt(pos - 1) == SourceLanguage::STYLE_COMMENT
        && stc.GetCharAt(pos - 1) != '}';
}

bool SourceLexer::Classify(const char* text, std::size_t length, bool inComment, char* styles)
{
    std::size_t pos = 0;
    while (pos < length) {
        std::size_t end;
        char style;
        if (inComment || text[pos] == '{') {
            // A comment carried over starts its search at pos itself, as its first byte may
            // already be the closing brace; a new one steps past its opening brace. "{ab}" ends at
            // 4, brace included, while "{ab" runs to the length and leaves inComment true.
            end = pos + (inComment ? 0 : 1);
            while (end < length && text[end] != '}')
                ++end;
            inComment = end == length;
            if (!inComment)
                ++end;
            style = SourceLanguage::STYLE_COMMENT;
        } else {
            SourceScanner::Kind kind;
            // TokenEnd has to return a position past pos, or the outer loop would not advance.
            end = SourceScanner::TokenEnd(text, length, pos, kind);
            style = StyleOf(kind);
        }
        for (; pos < end; ++pos)
            styles[pos] = style;
    }
    return inComment;
}
