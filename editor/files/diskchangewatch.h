// Notices when another program changes the document's file: the file's
// identity, size and modification time are remembered at every load and
// save. Before a changed file is overwritten the user is asked; when the
// window becomes active an unmodified document is reloaded in place, and a
// modified one is reported once per change.
#ifndef KESTREL_DISKCHANGEWATCH_H
#define KESTREL_DISKCHANGEWATCH_H

#include <functional>

#include <sys/types.h>

#include <wx/event.h>
#include <wx/string.h>

class wxStyledTextCtrl;
class wxTopLevelWindow;

class DiskChangeWatch : public wxEvtHandler {
public:
    // reload loads the file again into the editor and answers whether it could.
    DiskChangeWatch(wxTopLevelWindow& frame, wxStyledTextCtrl& editor,
                    std::function<bool(const wxString&)> reload);

    // The document is now the file at path, as it is on disk.
    void Remember(const wxString& path);
    // The document belongs to no file.
    void Forget();
    // Whether path may be written: true unless it is the document's file,
    // another program changed it since, and the user chose not to overwrite.
    bool ConfirmOverwrite(const wxString& path);

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long seconds = 0;
        long nanoseconds = 0;
        bool operator==(const Stamp& other) const;
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };
    static Stamp Take(const wxString& path);

    void OnActivate(wxActivateEvent& event);
    void CheckDisk();
    void Reload();
    wxString DisplayName() const;

    wxTopLevelWindow& frame;
    wxStyledTextCtrl& editor;
    std::function<bool(const wxString&)> reload;
    wxString path;
    Stamp known;
    // The change that the user has already been told about or asked over.
    Stamp reported;
    bool checking = false;
};

#endif
