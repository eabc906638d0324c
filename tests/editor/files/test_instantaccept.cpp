// File > Open through the toolkit's own dialog, driven by the keyboard as a
// user does: its Open button answers at once, and still by the dialog's own
// rules, so that a folder typed and Return goes into the folder while a
// file typed and Return opens the file.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

#include "guitest.h"
#include "window/mainframe.h"
#include "editing/stc.h"

namespace {

// The toolkit's file chooser on show, or null.
GtkFileChooser* Dialog()
{
    GtkFileChooser* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_FILE_CHOOSER(w->data);
    g_list_free(windows);
    return found;
}

wxString Folder(GtkFileChooser* chooser)
{
    gchar* folder = gtk_file_chooser_get_current_folder(chooser);
    const wxString name = folder ? wxString::FromUTF8(folder) : wxString();
    g_free(folder);
    return name;
}

TEST(InstantAccept, ReturnGoesIntoATypedFolderAndOpensATypedFile)
{
    ResetConfig();
    const wxString dir = MakeTempFolder("kestrel-accept");
    ASSERT_TRUE(wxMkdir(dir + "/inner"));
    WriteBytes(dir + "/inner/prog.src", "program p\nnop\nend\n");
    MainFrame* frame = OpenMainFrame();
    Stc* editor = frame->GetEditor();
    wxUIActionSimulator sim;
    // The location field takes a typed path after Ctrl+L.
    auto type = [&sim](const wxString& text) {
        sim.Char('l', wxMOD_CONTROL);
        sim.Text(text.utf8_str());
    };
    const std::string failed = RunSteps({
        {"dialog opens", [] { return true; }, [&sim] { sim.Char('o', wxMOD_CONTROL); }},
        {"folder typed", [] { return Dialog() != nullptr; }, [&] { type(dir + "/inner"); }},
        {"Return on the folder", After(500), [&sim] { sim.Char(WXK_RETURN); }},
        {"the dialog went into it and stayed",
         [&] { return Dialog() && Folder(Dialog()) == dir + "/inner"; }, nullptr},
        {"file typed", After(300), [&] { type("prog.src"); }},
        {"Return on the file", After(500), [&sim] { sim.Char(WXK_RETURN); }},
        {"dialog closed", [] { return Dialog() == nullptr; }, nullptr},
    });
    EXPECT_EQ("", failed);
    EXPECT_TRUE(WaitFor([&] { return editor->GetText() == "program p\nnop\nend\n"; }));
    CloseMainFrame(frame);
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

// Save asks for a name with the name field focused: a path typed there
// and Return saves, as the Save button does, also when Return comes at
// once, as from a quick typist, before the dialog has lit its button.
TEST(InstantAccept, ReturnInTheSaveDialogSavesUnderATypedPath)
{
    ResetConfig();
    const wxString dir = MakeTempFolder("kestrel-accept");
    const wxString path = dir + "/prog.src";
    MainFrame* frame = OpenMainFrame();
    Stc* editor = frame->GetEditor();
    wxUIActionSimulator sim;
    const std::string failed = RunSteps({
        {"text typed", [&] { return editor->HasFocus(); }, [&sim] { sim.Text("nop"); }},
        {"dialog opens", [&] { return editor->GetText() == "nop"; }, [&sim] { sim.Char('s', wxMOD_CONTROL); }},
        {"path typed and Return", [] { return Dialog() != nullptr; },
         [&] {
             const wxScopedCharBuffer name = path.utf8_str();
             const char* const typist[] = {"/bin/sh", "-c", "xdotool type --delay 5 \"$1\" && xdotool key Return",
                                           "sh", name.data(), nullptr};
             wxExecute(typist, wxEXEC_ASYNC);
         }},
        {"dialog closed", [] { return Dialog() == nullptr; }, nullptr},
    });
    EXPECT_EQ("", failed);
    EXPECT_TRUE(WaitFor([&] { return wxFileExists(path); }));
    EXPECT_EQ("nop", ReadBytes(path));
    EXPECT_EQ(path, frame->GetFileName());
    CloseMainFrame(frame);
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
