#include "assist/parameterhints.h"

#include <algorithm>
#include <cstring>

#include <wx/intl.h>
#include <wx/stc/stc.h>

#include "assist/completionlist.h"
#include "editing/popupplacement.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"
#include "editing/tiplook.h"

namespace {

// How far back from the caret the "(" of a call is looked for: far more
// than any call with its operands takes.
const int kReach = 256;
// The operand name that forms give to a condition.
const char kConditionOperand[] = "condition";

// The conditions as a tip lists them: a flag or relation on the micro and
// the macro status register, then its negation on both.
struct ConditionRow {
    const char* micro;
    const char* macro;
    const char* meaning;
    const char* notMicro;
    const char* notMacro;
    const char* notMeaning;
};

const ConditionRow kConditionRows[] = {
    {"uz", "mz", wxTRANSLATE("zero"), "nuz", "nmz", wxTRANSLATE("not zero")},
    {"un", "mn", wxTRANSLATE("negative"), "nun", "nmn", wxTRANSLATE("not negative")},
    {"uv", "mv", wxTRANSLATE("overflow"), "nuv", "nmv", wxTRANSLATE("no overflow")},
    {"uc", "mc", wxTRANSLATE("carry"), "nuc", "nmc", wxTRANSLATE("no carry")},
    {"usg", "msg", wxTRANSLATE("signed greater"), "usse", "msse", wxTRANSLATE("signed smaller or equal")},
    {"uss", "mss", wxTRANSLATE("signed smaller"), "usge", "msge", wxTRANSLATE("signed greater or equal")},
    {"uug", "mug", wxTRANSLATE("unsigned greater"), "uuse", "muse",
     wxTRANSLATE("unsigned smaller or equal")},
    {"uus", "mus", wxTRANSLATE("unsigned smaller"), "uuge", "muge",
     wxTRANSLATE("unsigned greater or equal")},
};

// Tips are drawn in the editor's fixed-pitch font: blanks make columns.
wxString Padded(const wxString& text, std::size_t width)
{
    return text + wxString(' ', width > text.length() ? width - text.length() : 1);
}

wxString ConditionTable()
{
    std::size_t width = 0;
    for (const ConditionRow& row : kConditionRows)
        width = std::max(width, wxGetTranslation(row.meaning).length() + 2);
    wxString text = _("u: micro status register, m: macro status register");
    for (const ConditionRow& row : kConditionRows)
        text << '\n' << Padded(row.micro, 6) << Padded(row.macro, 6)
             << Padded(wxGetTranslation(row.meaning), width) << Padded(row.notMicro, 6)
             << Padded(row.notMacro, 6) << wxGetTranslation(row.notMeaning);
    return text;
}

bool TakesOperands(const LanguageTable::Entry& entry)
{
    return std::any_of(entry.forms.begin(), entry.forms.end(),
                       [](const char* form) { return std::strchr(form, '(') != nullptr; });
}

// Call tips count in bytes of UTF-8.
int Utf8Length(const wxString& text)
{
    return static_cast<int>(text.utf8_str().length());
}

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

ParameterHints::ParameterHints(wxStyledTextCtrl& stc) : stc(stc)
{
    TipLook::Apply(stc);
    stc.Bind(wxEVT_STC_CHARADDED, &ParameterHints::OnCharAdded, this);
    stc.Bind(wxEVT_STC_UPDATEUI, &ParameterHints::OnUpdateUI, this);
    stc.Bind(wxEVT_KEY_DOWN, &ParameterHints::OnKeyDown, this);
    stc.Bind(wxEVT_COMPLETION_CLOSED, &ParameterHints::OnListClosed, this);
}

ParameterHints::~ParameterHints()
{
    stc.Unbind(wxEVT_STC_CHARADDED, &ParameterHints::OnCharAdded, this);
    stc.Unbind(wxEVT_STC_UPDATEUI, &ParameterHints::OnUpdateUI, this);
    stc.Unbind(wxEVT_KEY_DOWN, &ParameterHints::OnKeyDown, this);
    stc.Unbind(wxEVT_COMPLETION_CLOSED, &ParameterHints::OnListClosed, this);
}

void ParameterHints::Enable(bool on)
{
    enabled = on;
    if (!on)
        Close();
}

void ParameterHints::Show()
{
    if (!enabled)
        return;
    active = true;
    covered = false;
    tipPosition = -1;
    Update();
}

wxString ParameterHints::TipShown() const
{
    return stc.CallTipActive() ? tip : wxString();
}

void ParameterHints::HighlightShown(int& start, int& end) const
{
    const bool shown = stc.CallTipActive();
    start = shown ? highlightStart : 0;
    end = shown ? highlightEnd : 0;
}

bool ParameterHints::FindCall(wxStyledTextCtrl& stc, int pos, Call& call)
{
    if (SourceLexer::IsInComment(stc, pos))
        return false;
    int commas = 0;
    for (int p = pos - 1; p >= 0 && pos - p <= kReach; --p) {
        if (stc.GetStyleAt(p) == SourceLanguage::STYLE_COMMENT)
            continue;
        const int c = stc.GetCharAt(p);
        if (c == ')' || c == ';')
            return false;
        if (c == ',') {
            ++commas;
            continue;
        }
        if (c != '(')
            continue;
        int end = p;
        while (end > 0 && IsBlank(stc.GetCharAt(end - 1)))
            --end;
        int start = end;
        while (start > 0 && SourceLanguage::IsNameChar(stc.GetCharAt(start - 1)))
            --start;
        const wxCharBuffer word = stc.GetTextRangeRaw(start, end);
        const LanguageTable::Entry* entry = LanguageTable::Find(word.data(), word.length());
        if (!entry || !TakesOperands(*entry))
            return false;
        call.entry = entry;
        call.start = start;
        call.operand = commas;
        return true;
    }
    return false;
}

void ParameterHints::Compose(const Call& call, wxString& text, int& start, int& end) const
{
    text.clear();
    start = end = 0;
    bool condition = false;
    // Only the forms that have the operand; all of them past the last one.
    const auto reaches = [&](const char* form) {
        const auto parts = LanguageTable::FormParts(form);
        return std::any_of(parts.begin(), parts.end(),
                           [&](const LanguageTable::FormPart& part) { return part.operand == call.operand; });
    };
    const bool anyReaches = std::any_of(call.entry->forms.begin(), call.entry->forms.end(), reaches);
    for (const char* form : call.entry->forms) {
        if (!std::strchr(form, '(') || (anyReaches && !reaches(form)))
            continue;
        if (!text.empty())
            text << '\n';
        for (const LanguageTable::FormPart& part : LanguageTable::FormParts(form)) {
            const bool highlighted = part.operand == call.operand && end == 0;
            if (highlighted) {
                start = Utf8Length(text);
                condition = part.name == kConditionOperand;
            }
            text << part.text;
            if (highlighted)
                end = Utf8Length(text);
        }
    }
    if (condition)
        text << '\n' << ConditionTable();
}

void ParameterHints::Update()
{
    if (!enabled || !active)
        return;
    // The completion list closes the tip while it is open; the tip comes
    // back after it.
    if (PopupPlacement::OpenList(stc)) {
        covered = true;
        return;
    }
    // Gone otherwise, it was the control's own keys (Escape, arrows up and
    // down, a click) that closed it.
    if (!stc.CallTipActive() && !covered && tipPosition >= 0) {
        Close();
        return;
    }
    covered = false;
    Call call;
    wxString text;
    int start = 0, end = 0;
    if (!FindCall(stc, stc.GetCurrentPos(), call)) {
        Close();
        return;
    }
    Compose(call, text, start, end);
    if (!stc.CallTipActive() || text != tip || call.start != tipPosition) {
        tip = text;
        tipPosition = call.start;
        stc.CallTipShow(call.start, tip);
        // The control closes a tip when Backspace reaches the caret's place
        // at its showing; inside the parentheses it stays.
        stc.CallTipSetPosAtStart(call.start);
        stc.CallTipSetHighlight(start, end);
    } else if (start != highlightStart || end != highlightEnd) {
        stc.CallTipSetHighlight(start, end);
    }
    highlightStart = start;
    highlightEnd = end;
    // Again at every change: the tip may have grown, the view scrolled.
    PopupPlacement::PlaceCallTip(stc, tipPosition);
}

void ParameterHints::Close()
{
    active = false;
    covered = false;
    tip.clear();
    tipPosition = -1;
    highlightStart = highlightEnd = 0;
    if (stc.CallTipActive())
        stc.CallTipCancel();
}

void ParameterHints::OnCharAdded(wxStyledTextEvent& event)
{
    event.Skip();
    if (!enabled)
        return;
    if (event.GetKey() == '(') {
        active = true;
        tipPosition = -1;
    }
    Update();
}

void ParameterHints::OnUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    Update();
}

void ParameterHints::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() == WXK_ESCAPE && active && !PopupPlacement::OpenList(stc))
        Close();
}

void ParameterHints::OnListClosed(wxCommandEvent& event)
{
    event.Skip();
    // The list hid the tip while it was open; it comes back once the keys
    // that closed the list have done their work.
    if (active) {
        covered = true;
        stc.CallAfter([this] { Update(); });
    }
}
