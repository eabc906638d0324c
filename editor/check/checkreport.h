// What one background check found, in the editor's terms: the error lines
// and the unrecognised characters to mark, and the microinstructions of the
// listing.
#ifndef KESTREL_CHECKREPORT_H
#define KESTREL_CHECKREPORT_H

#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "check/listingreader.h"

class CheckReport {
public:
    struct Diagnostic {
        bool warning;  // an unrecognised character rather than an error
        int line;      // counted from 1, as the assembler counts
        int start;     // byte range in the document; for errors the line's text
        int end;
        wxString message;    // tarnic's words; empty for a character
        wxString character;  // the character not recognised, as written
    };

    // errors is tarnic's standard error, listing its listing file; text is
    // the document as the editor holds it (UTF-8), the same text that was
    // assembled. The unrecognised characters are found in the text itself.
    CheckReport(const std::string& errors, const std::string& listing, std::string_view text);

    const std::vector<Diagnostic>& GetDiagnostics() const { return diagnostics; }
    // What the mark of a diagnostic says, in the interface language. A
    // report may be read on another thread; this looks the words up, and
    // belongs on the window's.
    static wxString MessageOf(const Diagnostic& diagnostic);
    const std::vector<ListingEntry>& GetEntries() const { return entries; }
    // A syntax error ends the first pass, and no microinstruction is made.
    bool SecondPassStopped() const { return secondPassStopped; }
    bool ListingValid() const { return listingValid; }

private:
    // starts: where each line of text begins, as the assembler counts lines.
    void AddErrors(const std::string& errors, std::string_view text,
                   const std::vector<int>& starts);
    void AddUnrecognised(std::string_view text, const std::vector<int>& starts);

    std::vector<Diagnostic> diagnostics;
    std::vector<ListingEntry> entries;
    bool secondPassStopped = false;
    bool listingValid = false;
};

#endif
