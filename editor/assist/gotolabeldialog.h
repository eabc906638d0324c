// Lists the document's labels and named constants with their line and,
// for labels, their address in the latest check. Typing in the field on
// top narrows the list to the names that hold the typed text; Up and Down
// move in the list while the field keeps the focus, Enter goes to the
// chosen one and Escape leaves everything as it was. The list asks for
// the rows it shows, so that a program of any size opens at once.
#ifndef KESTREL_GOTOLABELDIALOG_H
#define KESTREL_GOTOLABELDIALOG_H

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

struct SourceSymbol;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class GoToLabelDialog : public wxDialog {
public:
    // A label's address in the latest check, -1 for none.
    using AddressOf = std::function<int(const SourceSymbol& symbol)>;

    // The symbols stay alive while the dialog is.
    GoToLabelDialog(wxWindow* parent, const std::vector<SourceSymbol>& symbols,
                    AddressOf addressOf = nullptr);

    // The row selected in the list, nullptr when the filter left none.
    const SourceSymbol* GetChosen() const;
    wxListCtrl* GetList() const;

private:
    class List;

    void Fill();
    void Select(long item);
    void OnFilter(wxCommandEvent& event);
    void OnFieldKey(wxKeyEvent& event);
    void OnActivated(wxListEvent& event);
    void OnUpdateOk(wxUpdateUIEvent& event);

    const std::vector<SourceSymbol>& symbols;
    AddressOf addressOf;
    // The names in lower case, as the filter compares them.
    std::vector<std::string> keys;
    wxTextCtrl* field = nullptr;
    List* list = nullptr;
};

#endif
