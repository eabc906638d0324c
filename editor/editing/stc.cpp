#include "editing/stc.h"

wxBEGIN_EVENT_TABLE(Stc, CachedLook<wxStyledTextCtrl>)
    EVT_LEFT_DOWN(Stc::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {
void HoldBack(wxSizeEvent&) {}

// The characters that are never drawn, which text pasted from documents and
// web pages brings along (a soft hyphen, a zero-width space) and which a
// binary file holds: drawn with no width, the student could not see what the
// assembler rejects, and the control could not draw the check's mark under
// them (a mark as wide as its text).
struct Invisible {
    wchar_t first;
    wchar_t last;
    const char* name; // nullptr: the code, as U+XXXX
};
const Invisible kInvisible[] = {
    {0x00AD, 0x00AD, "SHY"},    {0x034F, 0x034F, "CGJ"},    {0x061C, 0x061C, "ALM"},
    {0x17B4, 0x17B5, nullptr},  {0x180B, 0x180F, nullptr},  {0x200B, 0x200B, "ZWSP"},
    {0x200C, 0x200C, "ZWNJ"},   {0x200D, 0x200D, "ZWJ"},    {0x200E, 0x200E, "LRM"},
    {0x200F, 0x200F, "RLM"},    {0x202A, 0x202A, "LRE"},    {0x202B, 0x202B, "RLE"},
    {0x202C, 0x202C, "PDF"},    {0x202D, 0x202D, "LRO"},    {0x202E, 0x202E, "RLO"},
    {0x2060, 0x2060, "WJ"},     {0x2061, 0x2064, nullptr},  {0x2066, 0x2066, "LRI"},
    {0x2067, 0x2067, "RLI"},    {0x2068, 0x2068, "FSI"},    {0x2069, 0x2069, "PDI"},
    {0x206A, 0x206F, nullptr},  {0xFE00, 0xFE0F, nullptr},  {0xFEFF, 0xFEFF, "ZWNBSP"},
    {0x1BCA0, 0x1BCA3, nullptr}, {0x1D173, 0x1D17A, nullptr}, {0xE0001, 0xE0001, nullptr},
    {0xE0020, 0xE007F, nullptr}, {0xE0100, 0xE01EF, nullptr},
};
} // namespace

Stc::Stc(wxWindow* parent, wxWindowID id)
{
    // While it is created, the control gives itself a size and lays out its
    // text in its default font, a font it never shows here, measuring it
    // first (some milliseconds of every start). That size is held back; the
    // sizes that follow, once the frame places it, find the editor's own
    // font set.
    Bind(wxEVT_SIZE, &HoldBack);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, "stcwindow");
    Unbind(wxEVT_SIZE, &HoldBack);
    ShowInvisibleCharacters();
}

void Stc::ShowInvisibleCharacters()
{
    for (const Invisible& range : kInvisible)
        for (wchar_t code = range.first; code <= range.last; ++code)
            SetRepresentation(wxString(code),
                              range.name ? wxString(range.name) : wxString::Format("U+%04X", code));
}

void Stc::ClearErrorMarker()
{
    if (!errorMarked)
        return;
    MarkerDeleteAll(ERROR_MARKER);
    errorMarked = false;
}

void Stc::MarkErrorLine(int line)
{
    ClearErrorMarker();
    if (line >= 0 && line < GetLineCount())
        errorMarked = MarkerAdd(line, ERROR_MARKER) != -1;
}

void Stc::MarkDirty()
{
    // An empty step of the document's own undo history: the control tells
    // of the save point left as for any edit.
    AddUndoAction(0, 0);
}

void Stc::OnLeftDown(wxMouseEvent& event)
{
    // Any click in the text ends the highlight of an error line.
    ClearErrorMarker();
    event.Skip();
}
