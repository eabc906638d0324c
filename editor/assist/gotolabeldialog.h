// Lists the document's labels and named constants with their line and,
// for labels, their address in the latest check. Typing in the field on
// top narrows the list to the names that hold the typed text; Up and Down
// move in the list while the field keeps the focus, Enter goes to the
// chosen one and Escape leaves everything as it was.
#ifndef KESTREL_GOTOLABELDIALOG_H
#define KESTREL_GOTOLABELDIALOG_H

#include <vector>

#include <wx/dialog.h>

struct SourceSymbol;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class GoToLabelDialog : public wxDialog {
public:
    struct Row {
        const SourceSymbol* symbol;
        int address; // -1 for none
    };

    GoToLabelDialog(wxWindow* parent, std::vector<Row> rows);

    // The row selected in the list, nullptr when the filter left none.
    const SourceSymbol* GetChosen() const;
    wxListCtrl* GetList() const { return list; }

private:
    void Fill();
    void Select(long item);
    void OnFilter(wxCommandEvent& event);
    void OnFieldKey(wxKeyEvent& event);
    void OnActivated(wxListEvent& event);
    void OnUpdateOk(wxUpdateUIEvent& event);

    std::vector<Row> rows;
    // Indexes into rows of the items in the list, in order.
    std::vector<std::size_t> shown;
    wxTextCtrl* field = nullptr;
    wxListCtrl* list = nullptr;
};

#endif
