// Next Error and Previous Error: step through the entries of the error list,
// each time selecting the entry and showing its line in the editor with the
// highlight, scrolled into view and with the caret at its start.
#ifndef KESTREL_ERRORNAVIGATOR_H
#define KESTREL_ERRORNAVIGATOR_H

class wxListCtrl;
class Stc;

class ErrorNavigator {
public:
    ErrorNavigator(wxListCtrl& list, Stc& editor);

    // There is an entry to go to.
    bool CanMove() const;
    // From the selected entry to the one after it (the first when none is
    // selected, the first again after the last); Previous the other way.
    void Next();
    void Previous();

private:
    void Move(int step);
    void GoTo(long item);

    wxListCtrl& list;
    Stc& editor;
};

#endif
