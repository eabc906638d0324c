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

wxString KindText(const SourceSymbol& symbol)
{
    if (symbol.kind == SourceSymbol::Kind::Label)
        return _("Label");
    return wxString::Format(_("Constant (%s)"), wxString::FromUTF8(symbol.value));
}

// Case does not matter to the assembler, so it does not to the filter.
bool Matches(const SourceSymbol& symbol, const wxString& filter)
{
    return wxString::FromUTF8(symbol.name).Lower().Contains(filter.Lower());
}

} // namespace

GoToLabelDialog::GoToLabelDialog(wxWindow* parent, std::vector<Row> labelRows)
    : wxDialog(parent, wxID_ANY, _("Go to Label"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      rows(std::move(labelRows))
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("&Name:")), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "filter");
    sizer->Add(field, 0, wxEXPAND | wxALL, 10);
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "labels");
    list->AppendColumn(_("Name"));
    list->AppendColumn(_("Kind"));
    list->AppendColumn(_("Line"), wxLIST_FORMAT_RIGHT);
    list->AppendColumn(_("Address"), wxLIST_FORMAT_RIGHT);
    sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);

    Fill();
    for (int column = 0; column < list->GetColumnCount(); ++column)
        list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    const int rowHeight = list->GetCharHeight() + 8;
    list->SetMinSize(wxSize(-1, rowHeight * (kVisibleRows + 1)));
    SetSizerAndFit(sizer);

    field->Bind(wxEVT_TEXT, &GoToLabelDialog::OnFilter, this);
    field->Bind(wxEVT_KEY_DOWN, &GoToLabelDialog::OnFieldKey, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &GoToLabelDialog::OnActivated, this);
    Bind(wxEVT_UPDATE_UI, &GoToLabelDialog::OnUpdateOk, this, wxID_OK);
    field->SetFocus();
    CentreOnParent();
}

void GoToLabelDialog::Fill()
{
    const wxString filter = field->GetValue();
    list->DeleteAllItems();
    shown.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SourceSymbol& symbol = *rows[i].symbol;
        if (!Matches(symbol, filter))
            continue;
        const long item = list->InsertItem(list->GetItemCount(), wxString::FromUTF8(symbol.name));
        list->SetItem(item, 1, KindText(symbol));
        list->SetItem(item, 2, wxString::Format("%d", symbol.line + 1));
        if (rows[i].address >= 0)
            list->SetItem(item, 3, wxString::Format("%04X", rows[i].address));
        shown.push_back(i);
    }
    Select(0);
}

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
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0 || static_cast<std::size_t>(item) >= shown.size())
        return nullptr;
    return rows[shown[item]].symbol;
}

void GoToLabelDialog::OnFilter(wxCommandEvent&)
{
    Fill();
}

void GoToLabelDialog::OnFieldKey(wxKeyEvent& event)
{
    // The list moves under the field, which keeps the focus for typing.
    const long current = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const long page = std::max(1, list->GetCountPerPage());
    const long last = list->GetItemCount() - 1;
    switch (event.GetKeyCode()) {
    case WXK_UP: Select(std::max(0L, current - 1)); break;
    case WXK_DOWN: Select(std::min(last, current + 1)); break;
    case WXK_PAGEUP: Select(std::max(0L, current - page)); break;
    case WXK_PAGEDOWN: Select(std::min(last, current + page)); break;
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
