/*
 * Notices when another program changes the open file, by comparing stat data taken at different
 * times. known describes the file as the editor last loaded or saved it, and reported the last
 * change already dealt with, so one change is not announced twice. Activating the frame leads to
 * CheckDisk, which reloads an unmodified text and only informs about a modified one;
 * ConfirmOverwrite makes the same comparison before a save.
 */
#include "files/diskchangewatch.h"

#include <algorithm>

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stc/stc.h>
#include <wx/toplevel.h>

bool DiskChangeWatch::Stamp::operator==(const Stamp& other) const
{
    // Two missing files are equal; their other fields carry no meaning.
    if (exists != other.exists)
        return false;
    return !exists || (device == other.device && inode == other.inode && size == other.size &&
                       seconds == other.seconds && nanoseconds == other.nanoseconds);
}

DiskChangeWatch::DiskChangeWatch(wxTopLevelWindow& frame, wxStyledTextCtrl& editor,
                                 std::function<bool(const wxString&)> reload)
    : frame(frame), editor(editor), reload(std::move(reload))
{
    frame.Bind(wxEVT_ACTIVATE, &DiskChangeWatch::OnActivate, this);
}

DiskChangeWatch::Stamp DiskChangeWatch::Take(const wxString& path)
{
    Stamp stamp;
    struct stat info;
    // Any failure of stat, not just a missing file, yields a stamp with exists false.
    if (path.empty() || stat(path.fn_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

// Must follow each load or save by the program itself, or its own write would look like a foreign
// change.
void DiskChangeWatch::Remember(const wxString& file)
{
    path = file;
    known = Take(file);
    reported = known;
}

void DiskChangeWatch::Forget()
{
    path.clear();
    known = Stamp();
    reported = known;
}

bool DiskChangeWatch::ConfirmOverwrite(const wxString& file)
{
    // Only the watched file has a stamp to compare with, so saving under another name passes
    // without a question here.
    if (path.empty() || file != path)
        return true;
    const Stamp now = Take(path);
    // A file deleted meanwhile is simply written again.
    if (!now.exists || now == known)
        return true;
    // Closing the question activates the frame again, and CheckDisk would otherwise report the
    // same change. known stays as it is, so after Cancel the next save asks again.
    reported = now;
    wxMessageDialog question(&frame,
                             wxString::Format(_("'%s' has been changed on disk by another program.\n\n"
                                                "Do you want to overwrite it with the text in the editor?"),
                                              DisplayName()),
                             "Kestrel", wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    question.SetOKCancelLabels(_("&Overwrite"), wxID_CANCEL);
    return question.ShowModal() == wxID_OK;
}

void DiskChangeWatch::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // Looked at once the activation is over, so that a message box shown
    // for it does not run inside the toolkit's focus handling.
    if (event.GetActive() && !path.empty() && !checking)
        CallAfter(&DiskChangeWatch::CheckDisk);
}

void DiskChangeWatch::CheckDisk()
{
    // Tested again because the call was deferred: the file may have been forgotten or a message
    // box opened since.
    if (path.empty() || checking)
        return;
    const Stamp now = Take(path);
    // Nothing to load from a deleted file; the next save writes it again.
    if (!now.exists || now == known || now == reported)
        return;
    if (!editor.GetModify()) {
        Reload();
        return;
    }
    // Set before the box opens, so the activation that follows its closing finds nothing new.
    reported = now;
    checking = true;
    wxMessageBox(wxString::Format(_("'%s' has been changed on disk by another program.\n\n"
                                    "The text in the editor has changes of its own and was not "
                                    "reloaded. Saving it will ask before overwriting the file."),
                                  DisplayName()),
                 "Kestrel", wxOK | wxICON_INFORMATION, &frame);
    checking = false;
}

void DiskChangeWatch::Reload()
{
    const int line = editor.GetCurrentLine();
    const int firstVisible = editor.GetFirstVisibleLine();
    // A copy, so that the callback can change path without altering the name used here.
    const wxString file = path;
    if (!reload(file)) {
        // Unreadable for now: ask again at the next activation only if it changes again.
        reported = Take(file);
        return;
    }
    Remember(file);
    // The new text may be shorter: line index 200 in a file of 50 lines becomes 49. GotoLine
    // scrolls by itself, so the old scroll position is restored after it.
    editor.GotoLine(std::min(line, std::max(editor.GetLineCount() - 1, 0)));
    editor.SetFirstVisibleLine(firstVisible);
}

wxString DiskChangeWatch::DisplayName() const
{
    return wxFileName(path).GetFullName();
}
