// Takes files dropped from a file manager and hands the first one over to
// be opened. On the source editor it also keeps the control's own dragging
// of text, which a drop target of its own would otherwise replace.
#ifndef KESTREL_FILEDROPTARGET_H
#define KESTREL_FILEDROPTARGET_H

#include <functional>

#include <wx/dnd.h>

class wxDataObjectComposite;
class wxFileDataObject;
class wxStyledTextCtrl;
class wxTextDataObject;

class FileDropTarget : public wxDropTarget {
public:
    using OpenFile = std::function<void(const wxString& path)>;

    // open runs once the drop has finished (the save question must not hold
    // the file manager's drag); window is where the target is set and
    // keeps the call from outliving it. With editor, dragged text is
    // dropped into that control as it would be without this target.
    FileDropTarget(wxWindow* window, OpenFile open, wxStyledTextCtrl* editor = nullptr);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // What a drop of these files does: the first one is opened.
    bool DropFiles(const wxArrayString& paths);

private:
    bool DraggingFiles();

    wxWindow* window;
    OpenFile open;
    wxStyledTextCtrl* editor;
    wxDataObjectComposite* data;
    wxFileDataObject* files;
    wxTextDataObject* text;
};

#endif
