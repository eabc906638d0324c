#include "files/documentcodec.h"

#include "files/regularfile.h"
#include "files/safefilewriter.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stc/stc.h>

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 for a byte that
// cannot start one.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether the second byte of a sequence is allowed after lead: this rules
// out overlong forms, surrogates and code points above U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
    }
}

bool IsContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

} // namespace

bool DocumentCodec::IsValidUtf8(const std::string& bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || pos + length > bytes.size())
            return false;
        if (length > 1 && !SecondByteFits(lead, static_cast<unsigned char>(bytes[pos + 1])))
            return false;
        for (std::size_t i = 2; i < length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(bytes[pos + i])))
                return false;
        }
        pos += length;
    }
    return true;
}

std::string DocumentCodec::Latin1ToUtf8(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text += byte;
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

bool DocumentCodec::Utf8ToLatin1(const std::string& text, std::string& bytes, std::size_t& badOffset)
{
    bytes.clear();
    bytes.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            bytes += text[pos];
        } else if ((c == 0xC2 || c == 0xC3) && pos + 1 < text.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F));
            ++pos;
        } else {
            badOffset = pos;
            return false;
        }
    }
    return true;
}

DocumentCodec::LongestLine DocumentCodec::FindLongestLine(const std::string& bytes)
{
    LongestLine longest;
    std::size_t start = 0;
    std::size_t line = 1;
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        const std::size_t length = (end == std::string::npos ? bytes.size() : end) - start;
        if (length > longest.length)
            longest = {length, line};
        if (end == std::string::npos)
            return longest;
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++line;
    }
}

bool DocumentCodec::LinesFit(const wxString& path, const std::string& bytes)
{
    const LongestLine longest = FindLongestLine(bytes);
    if (longest.length <= kMaxLineBytes)
        return true;
    wxLogError(_("'%s' has a line of %d bytes (line %d). Kestrel opens files whose lines have at "
                 "most %d bytes: typing on a longer line would take seconds per key."),
               path, static_cast<int>(longest.length), static_cast<int>(longest.line),
               static_cast<int>(kMaxLineBytes));
    return false;
}

bool DocumentCodec::Load(wxStyledTextCtrl& editor, const wxString& path)
{
    std::string bytes;
    if (!ReadFile(path, bytes) || !LinesFit(path, bytes))
        return false;
    const bool utf8 = IsValidUtf8(bytes);
    // A UTF-8 file goes into the control as read, with no copy in between.
    if (!utf8)
        bytes = Latin1ToUtf8(bytes);

    // Loading is no edit: with undo collection off the control keeps no
    // second copy of the text for undoing it, and with the room allocated
    // first it copies the text once.
    // Nor is it a change to be notified: the toolkit would copy the whole
    // text into a wide string for the event.
    const int eventMask = editor.GetModEventMask();
    editor.SetModEventMask(0);
    editor.SetUndoCollection(false);
    editor.ClearAll();
    editor.Allocate(static_cast<int>(bytes.size()) + 1);
    // The raw calls take a length, so NUL bytes get in like any other.
    editor.AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    editor.SetUndoCollection(true);
    editor.SetModEventMask(eventMask);
    editor.EmptyUndoBuffer();
    editor.SetSavePoint();
    editor.GotoPos(0);
    encoding = utf8 ? Encoding::Utf8 : Encoding::Latin1;
    return true;
}

bool DocumentCodec::Save(wxStyledTextCtrl& editor, const wxString& path) const
{
    const wxCharBuffer raw = editor.GetTextRangeRaw(0, editor.GetLength());
    const std::string text(raw.data(), raw.length());
    std::string bytes;
    if (encoding == Encoding::Utf8) {
        bytes = text;
    } else {
        std::size_t badOffset = 0;
        if (!Utf8ToLatin1(text, bytes, badOffset)) {
            ReportUnwritable(editor, path, badOffset);
            return false;
        }
    }
    if (!WriteFile(path, bytes))
        return false;
    editor.SetSavePoint();
    return true;
}

void DocumentCodec::ReportUnwritable(wxStyledTextCtrl& editor, const wxString& path, std::size_t offset)
{
    const int pos = static_cast<int>(offset);
    const wxString character = editor.GetTextRange(pos, editor.PositionAfter(pos));
    const int line = editor.LineFromPosition(pos);
    wxLogError(_("Cannot save '%s': the character '%s' on line %d, column %d cannot be "
                 "written in the file's Latin-1 encoding. Remove or replace it and save again."),
               path, character, line, editor.GetColumn(pos));
}

bool DocumentCodec::ReadFile(const wxString& path, std::string& bytes)
{
    // Opening, reloading, a drop and the command line all come here, so a
    // FIFO, a device or a huge file can stop none of them.
    wxString error;
    if (RegularFile::Read(path, kMaxDocumentBytes, bytes, error) != RegularFile::Result::Read) {
        wxLogError("%s", error);
        return false;
    }
    return true;
}

bool DocumentCodec::WriteFile(const wxString& path, const std::string& bytes)
{
    wxString reason;
    if (!SafeFileWriter::Write(path, bytes, reason)) {
        wxLogError(_("Cannot save '%s': %s"), path, reason);
        return false;
    }
    return true;
}
