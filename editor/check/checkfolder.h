// The private folder in the temporary folder where one Kestrel's background
// checks write the text and tarnic its listing. The program holds a lock on
// a file inside for as long as it runs, so that the folders of Kestrels that
// were killed or lost their display, which no one holds, can be told apart
// and removed, and those of running ones never are.
#ifndef KESTREL_CHECKFOLDER_H
#define KESTREL_CHECKFOLDER_H

#include <wx/string.h>

class CheckFolder {
public:
    CheckFolder() = default;
    // Removes the folder with what the checks left in it.
    ~CheckFolder();
    CheckFolder(const CheckFolder&) = delete;
    CheckFolder& operator=(const CheckFolder&) = delete;

    // Makes the folder, private to this user, unless it is there already.
    // On failure, reason names the folder and the system's error.
    bool Make(wxString& reason);
    bool IsMade() const { return lock >= 0; }
    const wxString& GetPath() const { return path; }
    wxString File(const char* name) const { return path + "/" + name; }

    // Removes the check folders in parent whose owner no longer runs: only
    // real folders of this user with the name, the mode and the lock file
    // that Kestrel gives them, and only when that lock can be taken. Returns
    // how many were removed.
    static int RemoveAbandoned(const wxString& parent);
    // The folder new check folders are made in: the user's temporary folder.
    static wxString Parent();

private:
    void Remove();

    wxString path;
    int lock = -1;
};

#endif
