/*
 * Routes each drag by its format: file names end in DropFiles, which queues the open callback for
 * the first path, while other data goes to the editor's own drag handlers if there is an editor.
 * Entering and moving only pick the feedback; OnData fetches the data and acts on it.
 */
#include "files/filedroptarget.h"

#include <wx/dataobj.h>
#include <wx/stc/stc.h>

FileDropTarget::FileDropTarget(wxWindow* window, OpenFile open, wxStyledTextCtrl* editor)
    : window(window), open(std::move(open)), editor(editor), data(new wxDataObjectComposite),
      files(new wxFileDataObject), text(nullptr)
{
    // Files first: a file manager offers the names as text as well.
    data->Add(files, true);
    if (editor) {
        text = new wxTextDataObject;
        data->Add(text);
    }
    // The drop target now owns the composite, and the composite owns its parts, so the raw
    // pointers kept here are never deleted by hand.
    SetDataObject(data);
}

bool FileDropTarget::DraggingFiles()
{
    return GetMatchingPair() == files->GetFormat();
}

wxDragResult FileDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    if (editor && !DraggingFiles())
        return editor->DoDragEnter(x, y, def);
    return wxDragCopy;
}

wxDragResult FileDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    if (editor && !DraggingFiles())
        return editor->DoDragOver(x, y, def);
    return wxDragCopy;
}

void FileDropTarget::OnLeave()
{
    if (editor)
        editor->DoDragLeave();
}

wxDragResult FileDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // Fills the composite; the received format is known only after it.
    if (!GetData())
        return wxDragNone;
    if (data->GetReceivedFormat() == files->GetFormat())
        return DropFiles(files->GetFilenames()) ? wxDragCopy : wxDragNone;
    if (editor && editor->DoDropText(x, y, text->GetText()))
        return def;
    return wxDragNone;
}

bool FileDropTarget::DropFiles(const wxArrayString& paths)
{
    if (paths.empty())
        return false;
    // One document at a time: the first file wins.
    const wxString path = paths[0];
    OpenFile call = open;
    // Captures copies, as the queued call runs after this method has returned.
    window->CallAfter([call, path] { call(path); });
    return true;
}
