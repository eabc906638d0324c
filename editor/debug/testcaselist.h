// The file's test cases as they ran, beside the error list: a line that
// says which file and how many passed, then one row per case, passed or
// failed, with what it expected against what the run left and where it
// stopped. Activating a failed case asks for it to be run in the window.
#ifndef KESTREL_TESTCASELIST_H
#define KESTREL_TESTCASELIST_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "caseresult.h"
#include "controlstore.h"

class wxListCtrl;
class wxListEvent;
class wxStaticText;

class TestCaseList : public wxPanel {
public:
    enum Column { COL_CASE, COL_RESULT, COL_EXPECTED, COL_ACTUAL, COL_STOPPED, COL_COUNT };

    TestCaseList(wxWindow* parent, wxWindowID id);

    // activated is told the index (in the file's order) of a failed case
    // the user chose.
    void SetActivated(std::function<void(std::size_t)> activated) { onActivated = std::move(activated); }

    // The tests of fileName are running: the rows go.
    void ShowRunning(const wxString& fileName);
    // The cases that ran; stopped: the user stopped the run before the rest.
    void ShowResults(const wxString& fileName, const std::vector<CaseResult>& results, const ControlStore& store,
                     bool stopped);
    // Nothing ran: why, in the line above the rows.
    void ShowProblem(const wxString& text);
    void Clear();

    wxListCtrl* GetList() const { return list; }
    wxString GetSummary() const;
    wxString CellText(long row, Column column) const;

    // A text of the test file: UTF-8, or else taken byte for byte as
    // Latin-1, so that a name is never lost.
    static wxString FileText(const std::string& text);
    // "r3 = 0x002A (42)" for each mismatch, expected or actual.
    static wxString ExpectedText(const CaseResult& result);
    static wxString ActualText(const CaseResult& result);

private:
    void OnActivated(wxListEvent& event);

    wxStaticText* summary = nullptr;
    wxListCtrl* list = nullptr;
    std::vector<bool> failed;
    std::function<void(std::size_t)> onActivated;
};

#endif
