// Colours microprogram sources in the editor control exactly as the
// assembler's scanner reads them, styling only what the control asks for.
#ifndef KESTREL_SOURCELEXER_H
#define KESTREL_SOURCELEXER_H

#include <cstddef>

class wxStyledTextCtrl;
class wxStyledTextEvent;

class SourceLexer {
public:
    // Makes stc a container-lexed control styled by this lexer.
    static void Attach(wxStyledTextCtrl& stc);

    // Styles the control from the start of the line where styling stopped up
    // to the end of the line that holds endPos.
    static void StyleTo(wxStyledTextCtrl& stc, int endPos);

    // Writes one style per byte of text into styles. inComment tells whether
    // text starts inside a comment; returns whether it ends inside one.
    // Tokens other than comments never cross a line end, so text may be any
    // run of whole lines.
    static bool Classify(const char* text, std::size_t length, bool inComment, char* styles);

    // Whether the text at pos lies inside a comment; styles the control up
    // to there first, since typing outruns the styling done for painting.
    static bool IsInComment(wxStyledTextCtrl& stc, int pos);

private:
    static void OnStyleNeeded(wxStyledTextEvent& event);
    static bool IsInsideComment(wxStyledTextCtrl& stc, int pos);
};

#endif
