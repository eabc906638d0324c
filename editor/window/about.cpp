#include "window/about.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "window/hyperlink.h"
#include "runtime/languagefolder.h"
#include "runtime/programpath.h"
#include "runtime/resources.h"

// Credits are build settings (see the KESTREL_* cache variables); empty
// ones mean the built-in credits.
#ifndef KESTREL_DEVELOPER
#define KESTREL_DEVELOPER ""
#endif
#ifndef KESTREL_SUPERVISOR1
#define KESTREL_SUPERVISOR1 ""
#endif
#ifndef KESTREL_SUPERVISOR2
#define KESTREL_SUPERVISOR2 ""
#endif
#ifndef KESTREL_INSTITUTION
#define KESTREL_INSTITUTION ""
#endif
#ifndef KESTREL_WEBSITE
#define KESTREL_WEBSITE ""
#endif

namespace {

const wxSize kDialogSize(383, 350);
// The least room beside the link inside the credits box.
const int kLinkMargin = 5;
const char* const kGuidePage = "guide/index.html";

// The built-in credits name roles rather than people, so they are
// translated; so is a configured text that the catalog happens to know
// (a build that kept the former defaults). A person's name is not in it
// and shows as it is.
wxStaticText* CreditText(wxWindow* box, const wxString& configured, const char* builtIn)
{
    return new wxStaticText(box, wxID_ANY,
                            wxGetTranslation(configured.empty() ? wxString(builtIn) : configured));
}

// The banner's picture leaves room below the machine's name for the
// editor's, written in the interface language: at the picture's own size
// when it fits before the rule, smaller when a translation is longer.
wxBitmap Banner()
{
    wxBitmap banner = LoadResourceBitmap("BMP_ABOUT");
    if (!banner.IsOk())
        return banner;
    const wxString name = _("Kestrel microprogram editor");
    const int left = 14, baseline = 53, right = 212;
    wxMemoryDC dc(banner);
    wxFont font(wxFontInfo(wxSize(0, 13)).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    while (dc.GetTextExtent(name).x > right - left && font.GetPixelSize().y > 7) {
        font.SetPixelSize(wxSize(0, font.GetPixelSize().y - 1));
        dc.SetFont(font);
    }
    wxCoord height = 0, descent = 0;
    dc.GetTextExtent(name, nullptr, &height, &descent);
    dc.SetTextForeground(wxColour(0xff, 0xd2, 0x7f));
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.DrawText(name, left, baseline - (height - descent));
    dc.SelectObject(wxNullBitmap);
    return banner;
}

} // namespace

wxString DAbout::WebsiteAddress()
{
    const wxString configured = KESTREL_WEBSITE;
    return configured.empty() ? UserGuideAddress() : configured;
}

wxString DAbout::UserGuideAddress()
{
    // The guide is in the data folder, which depends on where the program
    // runs from, so the address is found at run time; the pages in the
    // interface language when there are such.
    const wxFileName english(GetDataDir() + "/" + kGuidePage);
    const wxLocale* locale = wxGetLocale();
    const wxFileName translated = locale == nullptr ? wxFileName()
        : FindInLanguageFolder(english.GetPath(), locale->GetLanguage(), english.GetFullName());
    return wxFileName::FileNameToURL(translated.IsOk() ? translated : english);
}

DAbout::DAbout(wxWindow* parent, const wxString& address)
    : wxDialog(parent, wxID_ANY, _("About Kestrel"), wxDefaultPosition, kDialogSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // The box keeps its size whatever the texts; the desktop's usual font is
    // larger than the one this layout was drawn for, so the box uses a
    // smaller one and every line stays visible.
    SetFont(GetFont().Smaller());
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, Banner()), 0, wxEXPAND);
    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND, 0);

    wxStaticBoxSizer* credits = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    wxWindow* box = credits->GetStaticBox();
    wxStaticText* heading = new wxStaticText(box, wxID_ANY, _("Vessa II - Kestrel"));
    wxFont bold = heading->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    credits->Add(heading, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    AddPeople(credits, box, bold);
    wxHyperlinksCtrl* link = AddLink(credits, box, address);
    AddCredits(credits, box);
    top->Add(credits, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    top->Add(new wxButton(this, wxID_OK, _("OK")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    SetSizer(top, true);
    SetAutoLayout(true);
    Layout();
    FitLink(link, box);
}

void DAbout::FitLink(wxHyperlinksCtrl* link, wxWindow* box)
{
    // An address longer than the box is (the guide's, deep in a folder, the
    // Spanish one deeper still) is cut in the middle, so both its ends
    // show; the tip and a click still have all of it.
    const int room = box->GetClientSize().x - 2 * kLinkMargin;
    const wxString address = link->GetLinkUrl();
    if (room <= 0 || link->GetTextExtent(address).x <= room)
        return;
    wxClientDC dc(link);
    dc.SetFont(link->GetFont());
    link->SetLabelText(wxControl::Ellipsize(address, dc, wxELLIPSIZE_MIDDLE, room));
    Layout();
}

void DAbout::AddPeople(wxSizer* credits, wxWindow* box, const wxFont& bold)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);

    wxBoxSizer* developer = new wxBoxSizer(wxVERTICAL);
    wxStaticText* developedBy = new wxStaticText(box, wxID_ANY, _("Developed by:"));
    developedBy->SetFont(bold);
    developer->Add(developedBy, 0, wxALL, 5);
    developer->Add(CreditText(box, KESTREL_DEVELOPER, wxTRANSLATE("Kestrel developers")), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM, 5);
    row->Add(developer, 1, wxRIGHT, 5);

    wxBoxSizer* supervisors = new wxBoxSizer(wxVERTICAL);
    wxStaticText* directedBy = new wxStaticText(box, wxID_ANY, _("Directed by:"));
    directedBy->SetFont(bold);
    supervisors->Add(directedBy, 0, wxALL, 5);
    supervisors->Add(CreditText(box, KESTREL_SUPERVISOR1, wxTRANSLATE("Vessa II course staff")),
                     0, wxLEFT, 5);
    supervisors->Add(CreditText(box, KESTREL_SUPERVISOR2, wxTRANSLATE("Kestrel maintainers")),
                     0, wxALL, 5);
    row->Add(supervisors, 1, wxLEFT, 5);

    credits->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
}

wxHyperlinksCtrl* DAbout::AddLink(wxSizer* credits, wxWindow* box, const wxString& address)
{
    credits->Add(new wxStaticText(box, wxID_ANY, _("Website:")), 0,
                 wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    wxHyperlinksCtrl* link = new wxHyperlinksCtrl(box, wxID_ANY, address, wxDefaultPosition,
                                                  wxDefaultSize, wxALIGN_CENTRE);
    link->SetLinkUrl(address);
    link->SetOpenOnClick(true);
    // The desktop's default browser first, then the one named in BROWSER.
    link->SetUseShellOpen(true);
    credits->Add(link, 0, wxALIGN_CENTER_HORIZONTAL);
    return link;
}

void DAbout::AddCredits(wxSizer* credits, wxWindow* box)
{
    credits->Add(new wxStaticText(box, wxID_ANY, _("Final Project")), 0,
                 wxALIGN_CENTER_HORIZONTAL | wxTOP, 15);
    credits->Add(new wxStaticText(box, wxID_ANY, _("Computer Science")), 0,
                 wxALIGN_CENTER_HORIZONTAL | wxTOP, 5);
    credits->Add(CreditText(box, KESTREL_INSTITUTION,
                                 wxTRANSLATE("Computer architecture teaching tools")), 0,
                 wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
}
