/*
 * Narrows a list of symbols to those whose names hold the typed text and hands back the selected
 * one. The symbols stay in the caller's vector: filtering only builds a vector of indexes into it,
 * which the virtual list turns into cell texts as rows are drawn. A change of the field runs Fill,
 * which gives the list its new indexes and selects the first row. The list's own selection state
 * is the sole record of the choice, and GetChosen reads it back for the OK button and for the
 * caller.
 */
#include "assist/gotolabeldialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "assist/sourcesymbols.h"

namespace {

const int kVisibleRows = 12;

// The constructor appends the columns and lists its width samples in this same order, so the three
// change together.
enum Column { kName, kKind, kLine, kAddress };

wxString KindText(const SourceSymbol& symbol)
{
    if (symbol.kind == SourceSymbol::Kind::Label)
        return _("Label");
    return wxString::Format(_("Constant (%s)"), wxString::FromUTF8(symbol.value));
}

std::string LowerCase(std::string text)
{
    // Folds ASCII letters only. The bytes of a multi-byte UTF-8 character fall outside A to Z and
    // pass unchanged.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// The rows that pass the filter, each one's texts made when it is drawn.
class GoToLabelDialog::List : public wxListCtrl {
public:
    List(wxWindow* parent, const std::vector<SourceSymbol>& symbols, const AddressOf& addressOf)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL, wxDefaultValidator, "labels"),
          symbols(symbols), addressOf(addressOf)
    {
    }

    void SetRows(std::vector<std::size_t> indexes)
    {
        rows = std::move(indexes);
        // The control asks for texts by item number below this count, so rows is replaced first.
        // Refresh redraws the items whose number stayed but whose symbol changed.
        SetItemCount(static_cast<long>(rows.size()));
        Refresh();
    }

    // Takes the -1 that GetNextItem gives for no selection, and answers nullptr for it as for a
    // number past the end.
    const SourceSymbol* Row(long item) const
    {
        return item >= 0 && static_cast<std::size_t>(item) < rows.size() ? &symbols[rows[item]] : nullptr;
    }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        const SourceSymbol* symbol = Row(item);
        if (!symbol)
            return wxString();
        switch (column) {
        case kName: return wxString::FromUTF8(symbol->name);
        case kKind: return KindText(*symbol);
        case kLine: return wxString::Format("%d", symbol->line + 1);
        default: break;
        }
        // An empty addressOf counts as no address and leaves the cell blank. Address 31 shows as
        // 001F.
        const int address = addressOf ? addressOf(*symbol) : -1;
        return address >= 0 ? wxString::Format("%04X", address) : wxString();
    }

    const std::vector<SourceSymbol>& symbols;
    const AddressOf& addressOf;
    // Indexes into symbols of the items, in order.
    std::vector<std::size_t> rows;
};

GoToLabelDialog::GoToLabelDialog(wxWindow* parent, const std::vector<SourceSymbol>& all,
                                 AddressOf address)
    : wxDialog(parent, wxID_ANY, _("Go to Label"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      symbols(all), addressOf(std::move(address))
{
    // keys[i] belongs to symbols[i]: Fill searches the one and stores the index of the other, so
    // both keep the same length and order.
    keys.reserve(symbols.size());
    for (const SourceSymbol& symbol : symbols)
        keys.push_back(LowerCase(symbol.name));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("&Name:")), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "filter");
    sizer->Add(field, 0, wxEXPAND | wxALL, 10);
    // The list keeps references to these two members. The address argument has already been moved
    // from and would be no use to it.
    list = new List(this, symbols, addressOf);
    list->AppendColumn(_("Name"));
    list->AppendColumn(_("Kind"));
    list->AppendColumn(_("Line"), wxLIST_FORMAT_RIGHT);
    list->AppendColumn(_("Address"), wxLIST_FORMAT_RIGHT);
    sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);

    // A virtual list cannot measure its rows: the widths hold the headings
    // and the longest texts of each column.
    const wxString samples[] = {wxString('M', 15), wxString::Format(_("Constant (%s)"), "ira0"),
                                "999999", "FFFF"};
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, heading);
        const int width = std::max(list->GetTextExtent(heading.GetText()).x,
                                   list->GetTextExtent(samples[column]).x);
        list->SetColumnWidth(column, width + 24);
    }
    // The first filling is done by hand, before the text event is bound. It needs both field and
    // list to exist.
    Fill();
    const int rowHeight = list->GetCharHeight() + 8;
    // The extra row leaves room for the headings: a character height of 16 gives 24 * 13 = 312
    // pixels. It is set before SetSizerAndFit, which sizes the dialog by it.
    list->SetMinSize(wxSize(-1, rowHeight * (kVisibleRows + 1)));
    SetSizerAndFit(sizer);

    field->Bind(wxEVT_TEXT, &GoToLabelDialog::OnFilter, this);
    field->Bind(wxEVT_KEY_DOWN, &GoToLabelDialog::OnFieldKey, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &GoToLabelDialog::OnActivated, this);
    Bind(wxEVT_UPDATE_UI, &GoToLabelDialog::OnUpdateOk, this, wxID_OK);
    field->SetFocus();
    CentreOnParent();
}

wxListCtrl* GoToLabelDialog::GetList() const
{
    return list;
}

void GoToLabelDialog::Fill()
{
    // Case does not matter to the assembler, so it does not to the filter.
    const std::string filter = LowerCase(std::string(field->GetValue().utf8_str()));
    std::vector<std::size_t> rows;
    // The filter may match anywhere in a name, and an empty one matches every name at 0. The rows
    // keep the order of symbols.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (keys[i].find(filter) != std::string::npos)
            rows.push_back(i);
    list->SetRows(std::move(rows));
    Select(0);
}

// Ignores a number outside the list, so Fill may ask for row 0 even when the filter left none. The
// list is single-selection, so selecting one item drops the one before.
void GoToLabelDialog::Select(long item)
{
    if (item < 0 || item >= list->GetItemCount())
        return;
    list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(item);
}

const SourceSymbol* GoToLabelDialog::GetChosen() const
{
    return list->Row(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void GoToLabelDialog::OnFilter(wxCommandEvent&)
{
    Fill();
}

void GoToLabelDialog::OnFieldKey(wxKeyEvent& event)
{
    // The list moves under the field, which keeps the focus for typing.
    const long current = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // At least one row, so that the page keys still move in a list too low to hold a full row.
    const long page = std::max(1, list->GetCountPerPage());
    const long last = list->GetItemCount() - 1;
    switch (event.GetKeyCode()) {
    // With 5 rows and row 3 selected, a page of 12 down gives min(4, 15) = 4. In an empty list
    // last is -1, so Down asks for -1 and Up for 0, and Select ignores both.
    case WXK_UP: Select(std::max(0L, current - 1)); break;
    case WXK_DOWN: Select(std::min(last, current + 1)); break;
    case WXK_PAGEUP: Select(std::max(0L, current - page)); break;
    case WXK_PAGEDOWN: Select(std::min(last, current + page)); break;
    // The other keys must go on to the field, or nothing could be typed in it.
    default: event.Skip();
    }
}

void GoToLabelDialog::OnActivated(wxListEvent&)
{
    EndModal(wxID_OK);
}

void GoToLabelDialog::OnUpdateOk(wxUpdateUIEvent& event)
{
    event.Enable(GetChosen() != nullptr);
}
