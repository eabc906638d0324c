// A copy of a file's old content, kept in the user's cache folder while the
// file is overwritten in place. A save that is cut short (a crash, a kill,
// a power loss) leaves the copy behind, and the next start offers to put
// it back; a save that ends, well or badly, removes it.
#ifndef KESTREL_INPLACEBACKUP_H
#define KESTREL_INPLACEBACKUP_H

#include <string>
#include <vector>

#include <wx/string.h>

class wxWindow;

class InPlaceBackup {
public:
    InPlaceBackup() = default;
    ~InPlaceBackup();
    InPlaceBackup(const InPlaceBackup&) = delete;
    InPlaceBackup& operator=(const InPlaceBackup&) = delete;

    // Copies what the open file fd (named path) holds now into a new copy
    // that is on disk before this returns. The copy stays locked while this
    // object lives, so no other Kestrel takes it for a left-over one.
    bool Keep(int fd, const std::string& path, wxString& error);
    // The file was written whole: the copy is no longer needed.
    void Discard();
    // Writing failed: the kept content goes back into fd and the copy is
    // discarded. When that fails too the copy stays for the next start.
    bool PutBack(int fd);
    wxString CopyPath() const;

    // Where copies are kept: Kestrel's folder in the XDG cache folder.
    static wxString Folder();

    struct Leftover {
        wxString copy;     // the copy in the cache folder
        wxString original; // the file it was taken from
    };
    // Removes the copies that saves killed while copying left unfinished.
    static void RemoveAbandonedPartials();
    // Copies left by saves that never ended; copies in use are skipped.
    static std::vector<Leftover> FindLeftovers();
    // Writes the copy back over its file, then removes the copy.
    static bool Restore(const Leftover& leftover, wxString& error);
    // Asks about every left-over copy: restore it, discard it, or keep it
    // for the next start. Unfinished copies of dead saves are removed.
    static void OfferRestore(wxWindow* parent);

private:
    std::string copyPath;
    int lock = -1;
};

#endif
