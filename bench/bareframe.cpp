// The least a wxWidgets program can show: one empty frame at Kestrel's
// default size, or, given a file, the bare editor control in it taking the
// file's bytes in one call, with no undo collection and no change
// notifications, the least the control can do. bench/editor.sh starts it
// beside Kestrel and Geany, so that their figures come with the toolkit's
// own floor measured in the same run.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

class BareApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(1000, 760));
        if (argc > 1) {
            auto* control = new wxStyledTextCtrl(frame, wxID_ANY);
            std::ifstream in(argv[1].fn_str(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            control->SetModEventMask(0);
            control->SetUndoCollection(false);
            control->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
            frame->SetTitle(wxFileName(argv[1]).GetFullName());
        }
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
