// The list of words offered for completion: one popup, made once and kept,
// shown, refilled and hidden as the user types. It draws only the rows in
// sight and never takes the focus: the keys stay with the text, which hands
// the list the ones that move its selection.
#ifndef KESTREL_COMPLETIONLIST_H
#define KESTREL_COMPLETIONLIST_H

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

class wxPopupWindow;
class wxStyledTextCtrl;
class wxWindow;
class CompletionRows;

// Sent to the control when its open list closes, however it closes.
wxDECLARE_EVENT(wxEVT_COMPLETION_CLOSED, wxCommandEvent);

class CompletionList {
public:
    struct Row {
        const char* word;  // kept alive by the caller while shown
        int image;
    };

    explicit CompletionList(wxStyledTextCtrl& stc);
    ~CompletionList();
    CompletionList(const CompletionList&) = delete;
    CompletionList& operator=(const CompletionList&) = delete;

    void RegisterImage(int image, const wxBitmap& bitmap);
    // Makes the popup ahead of its first showing, so that showing it costs
    // only filling it.
    void Create();
    // Shows rows below or above the line of pos, the words in line with the
    // text from pos on, the first row selected.
    void Show(std::vector<Row> rows, int pos);
    // Moves the list on show with the text of pos where the view scrolled;
    // true when it moved.
    bool Follow(int pos);
    // Hides the list; the control is told when it was open.
    void Hide();
    bool IsShown() const;
    const std::vector<Row>& Rows() const { return rows; }
    // The selected row, -1 while none is shown.
    int GetSelection() const;
    // Moves the selection by delta rows, stopping at the first and the last.
    void MoveSelection(int delta);
    // Rows in sight at once: the step of Page Up and Page Down.
    int VisibleRows() const;
    const wxWindow* Window() const;

    // Called when a click moves the selection, and on a double click.
    void SetOnSelect(std::function<void()> callback) { onSelect = std::move(callback); }
    void SetOnChoose(std::function<void()> callback) { onChoose = std::move(callback); }
    // Called once the list opened has been drawn.
    void SetOnDrawn(std::function<void()> callback) { onDrawn = std::move(callback); }

private:
    friend class CompletionRows;
    void Place(int pos);
    int WordWidth(const char* word);
    int WidestWord();

    wxStyledTextCtrl& stc;
    wxPopupWindow* popup = nullptr;
    CompletionRows* list = nullptr;
    std::vector<Row> rows;
    std::map<int, wxBitmap> images;
    std::unordered_map<std::string, int> widths;
    int rowHeight = 0;
    // Where in the control the text of the list's position was when placed.
    wxPoint at;
    std::function<void()> onSelect;
    std::function<void()> onChoose;
    std::function<void()> onDrawn;
    bool drawnDue = false;
};

#endif
