// Loads and saves the editor's document byte for byte. The control keeps
// UTF-8 inside; a file that is not valid UTF-8 is taken as Latin-1, one
// character per byte, and written back the same way.
#ifndef KESTREL_DOCUMENTCODEC_H
#define KESTREL_DOCUMENTCODEC_H

#include <cstddef>
#include <string>

#include <wx/string.h>

class wxStyledTextCtrl;

class DocumentCodec {
public:
    enum class Encoding { Utf8, Latin1 };

    // The largest file opened: beyond it the control's memory and the
    // time to lay out the text make the window unusable.
    static constexpr std::size_t kMaxDocumentBytes = 256u << 20;
    // The longest line opened. The control lays a line out whole again at
    // every change to it, so a keystroke costs time in proportion to the
    // line's length; at this length it still takes well under a second.
    static constexpr std::size_t kMaxLineBytes = 100000;

    Encoding GetEncoding() const { return encoding; }

    // A new document is written as UTF-8, which holds every character.
    void Reset() { encoding = Encoding::Utf8; }

    // Replaces the control's text with the file, empties the undo history
    // and sets a save point. On failure the error is logged and the control
    // and the encoding stay as they were.
    bool Load(wxStyledTextCtrl& editor, const wxString& path);

    // Writes the control's text in the document's encoding and sets a save
    // point. On failure the error is logged and nothing in the control
    // changes; a text the encoding cannot hold is not written at all.
    bool Save(wxStyledTextCtrl& editor, const wxString& path) const;

    static bool IsValidUtf8(const std::string& bytes);
    struct LongestLine {
        std::size_t length = 0; // bytes, without the line end
        std::size_t line = 0;   // counted from 1
    };
    // Lines end at "\n", "\r" or "\r\n", as in the control.
    static LongestLine FindLongestLine(const std::string& bytes);
    static std::string Latin1ToUtf8(const std::string& bytes);
    // Returns false, with the byte offset of the first character beyond
    // Latin-1 in badOffset, when text cannot be written as Latin-1.
    static bool Utf8ToLatin1(const std::string& text, std::string& bytes, std::size_t& badOffset);

private:
    static bool ReadFile(const wxString& path, std::string& bytes);
    static bool LinesFit(const wxString& path, const std::string& bytes);
    static bool WriteFile(const wxString& path, const std::string& bytes);
    static void ReportUnwritable(wxStyledTextCtrl& editor, const wxString& path, std::size_t offset);

    Encoding encoding = Encoding::Utf8;
};

#endif
