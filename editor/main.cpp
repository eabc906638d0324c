#include <cstdlib>

#include <wx/debug.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/toolkitsettings.h"

wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv)
{
    wxSetAssertHandler(App::LogAssertion);
    const int answered = App::AnswerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    // Nothing here draws with OpenGL, yet the toolkit would load and probe
    // the system's GL driver while opening the display, the largest single
    // cost of a start. A choice the user made in the environment stands.
    setenv("GDK_GL", "disable", 0);
    ToolkitSettings::Choose();
    return wxEntry(argc, argv);
}
