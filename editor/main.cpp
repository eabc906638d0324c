#include <wx/init.h>

#include "app.h"

wxIMPLEMENT_APP_NO_MAIN(App);

int main(int argc, char** argv)
{
    const int answered = App::AnswerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    return wxEntry(argc, argv);
}
