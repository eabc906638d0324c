// Dialogs open centred on the main window: checked on the real program,
// whose error box about a file named on the command line comes up while
// the window manager is still placing the main window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <wx/filename.h>

#include "guitest.h"

namespace {

struct ShownWindow {
    std::string name;
    wxRect rect;
};

// Starts the program in home with args, waits until it shows `count`
// windows and they have settled, and returns them; the program is ended.
std::vector<ShownWindow> WindowsOfProgram(const std::string& home, const std::string& args,
                                          int count)
{
    const std::string script =
        "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' '" KESTREL_PATH "' " + args
        + " >/dev/null 2>&1 & pid=$!; tries=0;"
        " until [ $(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -ge "
        + std::to_string(count) + " ] || [ $tries -ge 200 ]; do sleep 0.05; tries=$((tries+1)); done;"
        " sleep 1;"
        " for w in $(xdotool search --onlyvisible --pid $pid); do"
        "   echo \"NAME=$(xdotool getwindowname $w)\"; xdotool getwindowgeometry --shell $w;"
        " done; kill $pid";
    std::vector<ShownWindow> windows;
    FILE* pipe = popen(script.c_str(), "r");
    char line[512];
    while (pipe && fgets(line, sizeof line, pipe)) {
        std::string text(line);
        text.erase(text.find_last_not_of('\n') + 1);
        const std::string key = text.substr(0, text.find('='));
        const std::string value = text.substr(text.find('=') + 1);
        if (key == "NAME")
            windows.push_back({value, wxRect()});
        else if (windows.empty())
            continue;
        else if (key == "X")
            windows.back().rect.x = std::atoi(value.c_str());
        else if (key == "Y")
            windows.back().rect.y = std::atoi(value.c_str());
        else if (key == "WIDTH")
            windows.back().rect.width = std::atoi(value.c_str());
        else if (key == "HEIGHT")
            windows.back().rect.height = std::atoi(value.c_str());
    }
    if (pipe)
        pclose(pipe);
    return windows;
}

wxPoint Centre(const wxRect& rect)
{
    return rect.GetPosition() + rect.GetSize() / 2;
}

TEST(DialogPlacement, StartUpErrorBoxOpensCentredOnTheMainWindow)
{
    const wxString home = wxFileName::CreateTempFileName("kestrel-placement");
    wxRemoveFile(home);
    ASSERT_TRUE(wxFileName::Mkdir(home + "/config", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The main window away from the middle of the screen, where a box
    // lands by chance; a folder named as the file to open, which fails.
    WriteBytes(home + "/config/Kestrel.conf",
               "[MainFrame]\nIsMaximized=0\nIsIconized=0\nPosX=520\nPosY=400\n"
               "SizeW=640\nSizeH=480\n");
    ASSERT_TRUE(wxMkdir(home + "/folder.src"));

    const std::vector<ShownWindow> windows =
        WindowsOfProgram(home.ToStdString(), "'" + home.ToStdString() + "/folder.src'", 2);
    wxRect main;
    wxRect box;
    for (const ShownWindow& window : windows) {
        if (window.name.rfind("Kestrel - ", 0) == 0)
            main = window.rect;
        else
            box = window.rect;
    }
    ASSERT_FALSE(main.IsEmpty());
    ASSERT_FALSE(box.IsEmpty()) << "the error box";
    const wxPoint offset = Centre(box) - Centre(main);
    EXPECT_LE(std::abs(offset.x), 30) << box.x << "," << box.y << " over " << main.x << "," << main.y;
    EXPECT_LE(std::abs(offset.y), 30) << box.x << "," << box.y << " over " << main.x << "," << main.y;
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
