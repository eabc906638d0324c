// Line numbers in the source editor's first margin, counted from 1 as the
// assembler counts. The margin is as wide as the largest number needs, two
// digits at least, and follows the document as it grows or shrinks.
#ifndef KESTREL_LINENUMBERMARGIN_H
#define KESTREL_LINENUMBERMARGIN_H

class wxStyledTextCtrl;

class LineNumberMargin {
public:
    enum { MARGIN = 0 };

    // Sets the margin up on stc and keeps its width current. Call it after
    // the styles are set: it gives the line numbers back the control's own
    // colours, which copying the default style over all styles replaced.
    static void Attach(wxStyledTextCtrl& stc);

    // Digits shown for a document of lineCount lines.
    static int Digits(int lineCount);
    // Margin width in pixels for that many digits, in the margin's font.
    static int Width(wxStyledTextCtrl& stc, int digits);
};

#endif
