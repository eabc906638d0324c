// The About box: banner, title, credits and a link to the project's page.
#ifndef KESTREL_ABOUT_H
#define KESTREL_ABOUT_H

#include <wx/dialog.h>

class wxHyperlinksCtrl;
class wxSizer;

class DAbout : public wxDialog {
public:
    // The link opens address; by default the project's page (see below).
    explicit DAbout(wxWindow* parent, const wxString& address = WebsiteAddress());

    // The page the link opens: the configured address, or else the user
    // guide installed beside the program, so that the link works offline.
    static wxString WebsiteAddress();
    // The first page of the user guide beside the program, in the interface
    // language when it is translated, as a file address.
    static wxString UserGuideAddress();

private:
    void AddPeople(wxSizer* credits, wxWindow* box, const wxFont& bold);
    wxHyperlinksCtrl* AddLink(wxSizer* credits, wxWindow* box, const wxString& address);
    void FitLink(wxHyperlinksCtrl* link, wxWindow* box);
    void AddCredits(wxSizer* credits, wxWindow* box);
};

#endif
