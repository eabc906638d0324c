// A Spanish locale with the catalogs beside the program, as the application
// sets it up at start-up; the previous locale returns when it ends.
#ifndef KESTREL_TESTS_SPANISHLOCALE_H
#define KESTREL_TESTS_SPANISHLOCALE_H

#include <wx/intl.h>
#include <wx/log.h>

class SpanishLocale {
public:
    SpanishLocale()
    {
        // Without a Spanish system locale the toolkit warns, and still loads
        // the catalogs.
        wxLogNull quiet;
        locale.Init(wxLANGUAGE_SPANISH, wxLOCALE_LOAD_DEFAULT);
        loaded = locale.AddCatalog("messages");
    }

    bool loaded = false;

private:
    wxLocale locale;
};

#endif
