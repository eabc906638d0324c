// The least a wxWidgets program can show: one empty frame at Kestrel's
// default size. bench/editor.sh starts it beside Kestrel and Geany, so that
// the start-up figures come with the toolkit's own floor measured in the
// same run.
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>

class BareApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(1000, 760));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(BareApp);

int main(int argc, char** argv)
{
    // As Kestrel starts: without the GL driver it never uses.
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
