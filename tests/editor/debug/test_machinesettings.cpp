// Machine settings: kept per file and checked when they come back, read the
// way vessa-run reads its options, and the dialog in the real window, whose
// runs must end in the very state vessa-run reaches with the same options.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <wx/button.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "debug/breakpointstore.h"
#include "debug/machinesettingsdialog.h"
#include "debug/machinesettingsstore.h"
#include "debug/runcommands.h"
#include "editing/stc.h"
#include "guitest.h"
#include "runwindowtest.h"
#include "spanishlocale.h"
#include "testdialogs.h"
#include "window/mainframe.h"

namespace {

// What vessa-run --json prints for source with these options.
std::string VessaRunJson(const std::string& options, const wxString& source)
{
    // The source stands in single quotes so that blanks in its path survive the shell; a path must
    // not hold a single quote itself. The options go in as they are, so a caller quotes any path
    // among them. Messages on stderr are dropped and leave only the JSON to compare.
    return CommandOutput(std::string(VESSA_RUN_PATH) + " --json " + options + " '" + source.utf8_string() + "' 2>/dev/null");
}

// A file chooser answered with a path, once the chooser has taken it.
class AnswerFile : public wxExpectModalBase<wxFileDialog, AnswerFile> {
public:
    explicit AnswerFile(const wxString& path) : path(path) {}

protected:
    // Stands in for the user while the chooser is open: checks the filter, sets the path and
    // answers OK.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_TRUE(dialog->GetWildcard().EndsWith("All files|*")) << dialog->GetWildcard();
        dialog->SetPath(path);
        wxStopWatch clock;
        // GTK takes the path over in its own event loop, so events are handled until GetPath gives
        // it back, for three seconds at most. FALSE keeps each turn from blocking, otherwise the
        // clock might not be looked at again.
        while (dialog->GetPath() != path && clock.Time() < 3000)
            gtk_main_iteration_do(FALSE);
        return wxID_OK;
    }

private:
    wxString path;
};

using Fields = std::vector<std::pair<wxString, wxString>>;

// The settings dialog: first look, then fields typed, then OK when they
// are to be accepted, or Cancel after checking the message that refuses
// them.
class AnswerSettings : public wxExpectModalBase<MachineSettingsDialog, AnswerSettings> {
public:
    // Without a refusal the dialog is expected to accept the fields; with one it must refuse them
    // with exactly that message.
    AnswerSettings(Fields fields, wxString refusal = wxString(),
                   std::function<void(MachineSettingsDialog*)> look = nullptr)
        : fields(std::move(fields)), refusal(std::move(refusal)), look(std::move(look))
    {
    }

protected:
    int OnInvoked(MachineSettingsDialog* dialog) const override
    {
        // Comes before any typing, so that it sees the fields as the dialog filled them, and may
        // itself change them, for example through Browse.
        if (look)
            look(dialog);
        for (const auto& [name, text] : fields) {
            // Gives null both for a name no window has and for a window that is not a text field.
            wxTextCtrl* field = wxDynamicCast(dialog->FindWindow(name), wxTextCtrl);
            if (!field) {
                ADD_FAILURE() << "no field " << name;
                return wxID_CANCEL;
            }
            field->ChangeValue(text);
        }
        // No OK button is pressed here, the hook only returns an answer, so Validate has to be
        // called by hand for the input to be checked.
        if (refusal.empty()) {
            EXPECT_TRUE(dialog->Validate()) << dialog->GetError();
            return wxID_OK;
        }
        // Cancel follows a refusal, so the refused input must leave the settings in force as they
        // were.
        EXPECT_FALSE(dialog->Validate());
        EXPECT_EQ(dialog->GetError().utf8_string(), refusal.utf8_string());
        return wxID_CANCEL;
    }

private:
    Fields fields;
    wxString refusal;
    std::function<void(MachineSettingsDialog*)> look;
};

// The text for a missing field differs from that of an empty one, so a renamed field cannot pass
// for one left at its default.
std::string FieldText(MachineSettingsDialog* dialog, const char* name)
{
    wxTextCtrl* field = wxDynamicCast(dialog->FindWindow(name), wxTextCtrl);
    return field ? field->GetValue().utf8_string() : "(no field)";
}

// Gives each test a window and a folder of its own. The settings are reset only in SetUp, so
// whatever a test stores is still there after Restart.
class MachineSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfig();
        folder = MakeTempFolder("kestrel-settings");
        Open();
    }
    void TearDown() override
    {
        // The window goes first, while the folder with its open file still exists.
        CloseMainFrame(frame);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // A new window, as after a restart.
    void Open()
    {
        frame = OpenMainFrame();
        // Belongs to the window and not to the test, so each new window has to be told again.
        frame->SetAssemblerProgram(TARNIC_PATH);
        frame->GetEditor()->SetFocus();
        PumpEvents();
    }
    void Restart()
    {
        CloseMainFrame(frame);
        Open();
    }
    void OpenFile(const wxString& path)
    {
        frame->OpenStartupFile(path);
        PumpEvents();
    }
    RunCommands& run() const { return frame->GetRunCommands(); }
    std::string Status() const { return frame->GetStatusBar()->GetStatusText(0).utf8_string(); }
    // The event is handled before ProcessWindowEvent returns, so the dialog opens, is answered and
    // closes inside the macro. On return the new settings can be checked at once.
    void Settings(const AnswerSettings& answer)
    {
        wxCommandEvent choose(wxEVT_MENU, ID_RUN_SETTINGS);
        wxTEST_DIALOG(frame->ProcessWindowEvent(choose), answer);
    }
    // With the file chooser its Browse button opens.
    void Settings(const AnswerSettings& answer, const AnswerFile& file)
    {
        wxCommandEvent choose(wxEVT_MENU, ID_RUN_SETTINGS);
        wxTEST_DIALOG(frame->ProcessWindowEvent(choose), answer, file);
    }

    // Runs the program from its start to its stop and saves the state as
    // the window saves it.
    std::string RunAndSave()
    {
        // Stop comes first because new settings apply only from the next start; a machine halted
        // from an earlier run would otherwise be continued.
        wxCommandEvent stop(wxEVT_MENU, ID_RUN_STOP);
        frame->ProcessWindowEvent(stop);
        PumpEvents();
        wxCommandEvent go(wxEVT_MENU, ID_RUN_CONTINUE);
        frame->ProcessWindowEvent(go);
        auto stopped = [&] {
            // Asked for anew at each look, since there may be no session while the program is
            // being assembled.
            RunSession* session = run().GetSession();
            // A machine that has not begun is not running either. Requiring at least one cycle
            // tells it from one that has finished.
            return !run().IsAssembling() && session && !session->IsRunning() && session->GetMachine().Cycles() > 0;
        };
        if (!WaitFor(stopped, 20000))
            return "(no stop: " + Status() + ")";
        const wxString path = folder + "/state.json";
        // A test may save several times. With the old file gone, a save that fails cannot hand
        // back the state of the run before.
        std::remove(path.fn_str());
        wxCommandEvent save(wxEVT_MENU, ID_RUN_SAVE_STATE);
        wxTEST_DIALOG(frame->ProcessWindowEvent(save), AnswerFile(path));
        return ReadBytes(path);
    }

    // Whatever the example, the copy is called prog, so a source, image and map copied in turn
    // share one name and are found as the defaults beside the source.
    wxString Copy(const char* example, const char* extension)
    {
        const wxString to = folder + "/prog." + extension;
        wxCopyFile(wxString(TEST_SOURCE_DIR) + "/examples/" + example + "." + extension, to);
        return to;
    }

    wxString folder;
    MainFrame* frame = nullptr;
};

}  // namespace

// The parser alone, without a window. Commas, blanks or both separate the items, and a number may
// be decimal, hexadecimal or negative.
TEST(RunSettings, ValuesAndNumbersTakeTheFormsOfVessaRunsOptions)
{
    std::vector<StartValue> values;
    wxString error;
    ASSERT_TRUE(RunSettings::ParseValues("r1=7, r63=0xFFFF  q=-1,uflag=0xF", values, error)) << error;
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].field.Name() + "=" + std::to_string(values[0].value), "r1=7");
    EXPECT_EQ(values[1].value, 0xFFFFu);
    // In 16 bits -1 is 65536 - 1 = 65535. The flag registers have four bits and refuse a negative
    // number, as the cases below show.
    EXPECT_EQ(values[2].field.Name() + "=" + std::to_string(values[2].value), "q=65535") << "two's complement";
    EXPECT_EQ(values[3].value, 0xFu);
    EXPECT_TRUE(RunSettings::ParseValues("", values, error));
    // The four values from before are gone: a parse replaces the list and does not add to it.
    EXPECT_TRUE(values.empty());

    const struct {
        const char* text;
        const char* error;
    } wrong[] = {
        {"r64=1", "r64=1: give NAME=VALUE, NAME one of r0-r63, q, mar, ir, uflag, mflag, counter"},
        {"pc=3", "pc=3: give NAME=VALUE, NAME one of r0-r63, q, mar, ir, uflag, mflag, counter"},
        {"r1", "r1: give NAME=VALUE, NAME one of r0-r63, q, mar, ir, uflag, mflag, counter"},
        {"uflag=16", "uflag=16: the value must be a number from 0 to 15 (decimal or 0x hexadecimal)"},
        {"uflag=-1", "uflag=-1: the value must be a number from 0 to 15 (decimal or 0x hexadecimal)"},
        {"r2=65536", "r2=65536: the value must be a number from 0 to 65535 (decimal or 0x hexadecimal)"},
        {"r2=0x", "r2=0x: the value must be a number from 0 to 65535 (decimal or 0x hexadecimal)"},
    };
    // The message starts with the item at fault, and the upper bound in it follows the register:
    // 15 for uflag, 65535 for r2.
    for (const auto& c : wrong) {
        EXPECT_FALSE(RunSettings::ParseValues(c.text, values, error)) << c.text;
        EXPECT_EQ(error.utf8_string(), c.error);
    }
}

// Save and Load on one config object: a round trip, then settings back at their defaults, then one
// file more than the store keeps.
TEST(MachineSettingsStore, SettingsComeBackForTheirFileOnlyAndTheMostRecentFilesAreKept)
{
    wxFileConfig config("test", "", "", "", 0);
    const wxString folder = MakeTempFolder("kestrel-store");
    const wxString path = folder + "/prog one.src";
    RunSettings chosen;
    chosen.memoryFile = folder + "/data.mem";
    // The image has to exist, because Load checks the file and would otherwise fall back to the
    // default with a note.
    WriteBytes(chosen.memoryFile, "0000: 0001\n");
    chosen.startValues = "r1=7, q=0x10";
    chosen.startAddress = 0x40;
    chosen.stackDepth = 1024;
    // Too large for 32 bits, so the limit comes back whole only if it is stored as a 64-bit
    // number.
    chosen.maxCycles = 1ull << 40;
    MachineSettingsStore::Save(config, path, chosen);
    wxArrayString notes;
    EXPECT_TRUE(MachineSettingsStore::Load(config, path, notes) == chosen);
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(MachineSettingsStore::Load(config, folder + "/other.src", notes).IsDefault());
    EXPECT_TRUE(MachineSettingsStore::Load(config, "", notes).IsDefault());

    // Defaults are not kept at all.
    MachineSettingsStore::Save(config, path, RunSettings());
    EXPECT_FALSE(config.HasGroup("/MachineSettings/" + BreakpointStore::Key(path)));

    // A limit other than the default is needed here: settings that are all defaults are not
    // stored, and no file would push another out.
    RunSettings limited;
    limited.maxCycles = 9;
    for (int i = 0; i <= MachineSettingsStore::kMaxFiles; ++i)
        MachineSettingsStore::Save(config, wxString::Format("/tmp/f%d.src", i), limited);
    // Files f0 to f(kMaxFiles) are kMaxFiles + 1 in number, so one has to go, while f1 and the
    // last one stay.
    EXPECT_TRUE(MachineSettingsStore::Load(config, "/tmp/f0.src", notes).IsDefault()) << "the oldest went";
    EXPECT_EQ(MachineSettingsStore::Load(config, "/tmp/f1.src", notes).maxCycles, 9u);
    EXPECT_EQ(MachineSettingsStore::Load(config, wxString::Format("/tmp/f%d.src", MachineSettingsStore::kMaxFiles),
                                         notes).maxCycles, 9u);
    EXPECT_TRUE(notes.empty());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Load judges each setting by itself: one that no longer holds goes back to its default with a
// note, and the others are kept.
TEST(MachineSettingsStore, WhatComesBackIsCheckedAgainstTheFilesAndBoundsOfNow)
{
    wxFileConfig config("test", "", "", "", 0);
    const wxString folder = MakeTempFolder("kestrel-store");
    const wxString path = folder + "/prog.src";
    RunSettings chosen;
    chosen.memoryFile = folder + "/data.mem";
    chosen.mapFile = folder + "/ops.map";
    chosen.maxCycles = 77;

    // The image removed, then a folder in its place; the map stays.
    WriteBytes(chosen.mapFile, "04 40\n");
    // The first pass leaves nothing at the image's path, the second a folder. Each has its own
    // wording in the note.
    for (const bool folderInstead : {false, true}) {
        WriteBytes(chosen.memoryFile, "0000: 0001\n");
        MachineSettingsStore::Save(config, path, chosen);
        wxRemoveFile(chosen.memoryFile);
        if (folderInstead)
            wxMkdir(chosen.memoryFile);
        wxArrayString notes;
        const RunSettings restored = MachineSettingsStore::Load(config, path, notes);
        EXPECT_TRUE(restored.memoryFile.empty()) << "back to the default";
        EXPECT_EQ(restored.mapFile, chosen.mapFile);
        EXPECT_EQ(restored.maxCycles, 77u);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].utf8_string(), "The memory image " + chosen.memoryFile.utf8_string()
                                              + " chosen in Machine Settings "
                                              + (folderInstead ? "is no longer a regular file" : "is gone")
                                              + ": the default is used");
        // Clears the path for the next write. On the second pass it is an empty folder, which
        // std::remove also deletes; on the first there is nothing left to delete.
        std::remove(chosen.memoryFile.fn_str());
    }

    // Values beyond their bounds, as a hand-edited settings file may hold.
    WriteBytes(chosen.memoryFile, "0000: 0001\n");
    MachineSettingsStore::Save(config, path, chosen);
    // Both stores derive a file's group name from BreakpointStore::Key, so a change to that key
    // also changes where machine settings are looked for.
    const wxString group = "/MachineSettings/" + BreakpointStore::Key(path);
    // Written past Save, straight into the group: 1025 is one more than the deepest stack allowed,
    // and r99 is beyond r63.
    config.Write(group + "/Stack", "1025");
    config.Write(group + "/Values", "r99=1");
    wxArrayString notes;
    const RunSettings restored = MachineSettingsStore::Load(config, path, notes);
    EXPECT_EQ(restored.stackDepth, RunSettings().stackDepth);
    EXPECT_TRUE(restored.startValues.empty());
    EXPECT_EQ(restored.maxCycles, 77u);
    // Two values are out of bounds, yet one note is all that is given.
    EXPECT_EQ(notes.size(), 1u);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Three windows in turn, each compared with vessa-run: the default files, a chosen image with a
// cycle limit, the same after a restart, and the default image again once the chosen one is gone.
TEST_F(MachineSettingsTest, FilesBesideTheSourceAreUsedAChosenOneIsRememberedAndOneGoneFallsBack)
{
    const wxString source = Copy("fetch", "src");
    Copy("fetch", "mem");
    Copy("fetch", "map");
    // Its name differs from prog, so it is used only when chosen.
    const wxString other = folder + "/other.mem";
    WriteBytes(other, "0000: 0412 0412 0412 0412 0412 0412 0412 0412 0412 0412 0000\n0020: 4321\n");
    OpenFile(source);

    // fetch runs the memory's program until an operation the map lacks.
    const std::string beside = RunAndSave();
    EXPECT_EQ(beside, VessaRunJson("", source));
    // 4660 is 0x1234 in decimal. Finding it shows that the image was really read, which two equal
    // results alone would not.
    EXPECT_NE(beside.find("\"0020\": 4660"), std::string::npos) << "prog.mem's data word";

    // The image is chosen through Browse and so is missing from the typed fields; only the cycle
    // limit is typed.
    Settings(AnswerSettings(Fields{{"cycles", "30"}}, wxString(), [&](MachineSettingsDialog* dialog) {
        EXPECT_EQ(FieldText(dialog, "memory"), "") << "empty: the default beside the source";
        EXPECT_EQ(FieldText(dialog, "cycles"), "10000000");
        wxCommandEvent browse(wxEVT_BUTTON, MachineSettingsDialog::ID_BROWSE_MEMORY);
        dialog->ProcessWindowEvent(browse);
        EXPECT_EQ(FieldText(dialog, "memory"), other.utf8_string());
    }), AnswerFile(other));
    EXPECT_EQ(Status(), "The machine settings apply from the next start of the program");
    const std::string chosen = RunAndSave();
    EXPECT_EQ(chosen, VessaRunJson("--mem '" + other.utf8_string() + "' --max-cycles 30", source));
    // 17185 is 0x4321, the word written to other.mem at 0020.
    EXPECT_NE(chosen.find("\"0020\": 17185"), std::string::npos) << "other.mem's data word";
    EXPECT_NE(chosen.find("\"stop\": \"cycle-limit\""), std::string::npos) << "its longer program meets the limit";

    // Kept in the settings: a new window opening the file runs the same.
    Restart();
    OpenFile(source);
    Settings(AnswerSettings(Fields{}, wxString(), [&](MachineSettingsDialog* dialog) {
        EXPECT_EQ(FieldText(dialog, "memory"), other.utf8_string());
        EXPECT_EQ(FieldText(dialog, "cycles"), "30");
    }));
    // Compared with the earlier result, not with vessa-run again: the stored settings must give
    // the same run.
    EXPECT_EQ(RunAndSave(), chosen);

    // Gone by the next start: the default again, and the window says so.
    wxRemoveFile(other);
    Restart();
    OpenFile(source);
    EXPECT_EQ(Status(), "The memory image " + other.utf8_string() + " chosen in Machine Settings is gone: the default is used");
    // Only the image falls back. The limit of 30 cycles was stored with it and still holds.
    EXPECT_EQ(RunAndSave(), VessaRunJson("--max-cycles 30", source));
}

// Saving under a new name must store the settings for that name as well, not move them away from
// the first.
TEST_F(MachineSettingsTest, SettingsGoWithTheTextSavedUnderAnotherName)
{
    const wxString source = folder + "/prog.src";
    const wxString copy = folder + "/copy.src";
    WriteBytes(source, "program p\nr1 = r1 + 1;\nhalt\nend\n");
    OpenFile(source);
    Settings(AnswerSettings(Fields{{"values", "r1=41"}}));
    wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
    wxTEST_DIALOG(frame->ProcessWindowEvent(saveAs), AnswerFile(copy));
    ASSERT_EQ(frame->GetFileName(), copy);

    // A new window has nothing in memory, so what it uses for the copy comes from the stored
    // settings.
    Restart();
    OpenFile(copy);
    const std::string expected = VessaRunJson("--set r1=41", copy);
    // Checks vessa-run's own answer first: r1 starts at 41 and the program adds 1, so 42 shows
    // that the start value was used.
    EXPECT_NE(expected.find("\"registers\": [0, 42,"), std::string::npos) << expected;
    EXPECT_EQ(RunAndSave(), expected);
    OpenFile(source);
    EXPECT_EQ(run().CurrentSettings().startValues, "r1=41") << "the first name keeps them too";
}

// Each case gives one choice twice, as dialog fields and as command-line options, in forms that
// may differ: uflag=0xF in the dialog is uflag=15 for vessa-run.
TEST_F(MachineSettingsTest, StartValuesStartAddressStackAndCycleLimitChangeTheRunAsVessaRunsOptionsDo)
{
    const struct {
        const char* example;
        Fields fields;
        const char* options;
    } cases[] = {
        {"multiply", {{"values", "r1=7, r2=-6"}}, "--set r1=7 --set r2=-6"},
        {"multiply", {{"values", "r1=0x7 r2=3"}, {"cycles", "5"}}, "--set r1=0x7 --set r2=3 --max-cycles 5"},
        {"multiply", {{"values", "r1=3, r2=2"}, {"start", "0x2"}}, "--set r1=3 --set r2=2 --start 0x2"},
        {"subroutine", {{"stack", "0"}}, "--stack 0"},
        {"subroutine", {{"stack", "1"}, {"values", "uflag=0xF, counter=2"}}, "--stack 1 --set uflag=15 --set counter=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const wxString source = wxString(TEST_SOURCE_DIR) + "/examples/" + c.example + ".src";
        OpenFile(source);
        // Settings are remembered per file and multiply comes three times, so all fields are put
        // back to their defaults first. Otherwise the cycle limit of 5 would still hold in the
        // third case.
        Settings(AnswerSettings(Fields{{"values", ""}, {"start", "0"}, {"stack", "5"}, {"cycles", "10000000"}}));
        Settings(AnswerSettings(c.fields));
        const std::string expected = VessaRunJson(c.options, source);
        ASSERT_FALSE(expected.empty());
        // Without this, a setting that is ignored could pass, since both runs would then end
        // alike.
        EXPECT_NE(expected, VessaRunJson("", source)) << "the options change the run";
        EXPECT_EQ(RunAndSave(), expected);
    }
}

// Every case goes through the real dialog, and after each refusal the settings must still be the
// defaults.
TEST_F(MachineSettingsTest, WrongInputIsRefusedWithAMessageAndChangesNothing)
{
    const wxString source = folder + "/prog.src";
    WriteBytes(source, "program p\nhalt\nend\n");
    WriteBytes(folder + "/bad.map", "04 40\nzz\n");
    // A folder with an image's name exists and yet cannot be read as one, which calls for a
    // different message from a missing file.
    wxMkdir(folder + "/dir.mem");
    OpenFile(source);
    const struct {
        const char* field;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"memory", "missing.mem", "Memory image: missing.mem: cannot be opened: No such file or directory"},
        {"memory", "dir.mem", "Memory image: dir.mem: not a regular file but a folder"},
        {"map", "bad.map", "Instruction map: bad.map, line 2: malformed line"},
        {"values", "r1=7, r64=1", "Starting registers: r64=1: give NAME=VALUE, NAME one of r0-r63, q, mar, ir, "
                                  "uflag, mflag, counter"},
        {"start", "4096", "The start address takes a number from 0 to 4095 (decimal or 0x hexadecimal): 4096"},
        {"start", "-1", "The start address takes a number from 0 to 4095 (decimal or 0x hexadecimal): -1"},
        {"stack", "1025", "The stack depth takes a number from 0 to 1024 (decimal or 0x hexadecimal): 1025"},
        {"cycles", "ten", "The cycle limit takes a number from 0 to 4611686018427387904 (decimal or 0x "
                          "hexadecimal): ten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings(AnswerSettings(Fields{{c.field, c.text}}, c.refusal));
        EXPECT_TRUE(run().CurrentSettings().IsDefault());
    }
    // Mended, it is taken: a name without a folder is beside the source.
    WriteBytes(folder + "/bad.map", "04 40\n");
    Settings(AnswerSettings(Fields{{"map", "bad.map"}}));
    // The name was typed without a folder, and the settings hold it with the source's folder in
    // front.
    EXPECT_EQ(run().CurrentSettings().mapFile, folder + "/bad.map");
}

// One check of layout and keyboard, run in English and again in Spanish, where the texts have
// other lengths and the mnemonics may be other letters.
TEST_F(MachineSettingsTest, TheDialogFitsAtTheDefaultSizeAndAt640x480AndIsTranslated)
{
    const wxString source = folder + "/prog.src";
    WriteBytes(source, "program p\nhalt\nend\n");
    // Reads frame when it is called, not when it is defined, so the second call examines the
    // Spanish window.
    auto checkFits = [&](const wxString& title) {
        const wxSize normal = frame->GetSize();
        for (const wxSize size : {normal, wxSize(640, 480)}) {
            SCOPED_TRACE(wxString::Format("%dx%d", size.x, size.y).utf8_string());
            frame->SetSize(size);
            PumpEvents(100);
            // Built here and shown without ShowModal, so the test keeps control and can measure it
            // and send keys.
            MachineSettingsDialog dialog(frame, RunSettings(), source);
            dialog.Show();
            ASSERT_TRUE(WaitFor([&] { return dialog.IsShownOnScreen(); }));
            PumpEvents(100);
            EXPECT_EQ(dialog.GetTitle().utf8_string(), title.utf8_string());
            EXPECT_LE(dialog.GetSize().x, 640);
            EXPECT_LE(dialog.GetSize().y, 480);
            EXPECT_TRUE(wxDisplay(frame).GetClientArea().Contains(dialog.GetScreenRect())) << "on screen";
            // Starts at 0,0, which matches GetRect of the children, as that counts from the
            // dialog's client area.
            const wxRect inside(dialog.GetClientSize());
            std::set<wxChar> mnemonics;
            for (wxWindow* child : dialog.GetChildren()) {
                const wxString label = child->GetLabel();
                const int amp = label.Find('&');
                if (amp != wxNOT_FOUND && amp + 1 < static_cast<int>(label.size())) {
                    // insert reports false for a letter already present. Letters are put in lower
                    // case first, because Alt with a letter does not tell the cases apart.
                    EXPECT_TRUE(mnemonics.insert(wxTolower(label[amp + 1])).second)
                        << "mnemonic given twice: " << label.utf8_string();
                }
                EXPECT_TRUE(inside.Contains(child->GetRect())) << child->GetName() << " " << child->GetLabel();
                // A text or button narrower than its best size would have its label cut off.
                if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxButton)) {
                    EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << child->GetLabel();
                }
            }
            // By keyboard: each label's letter reaches its field, Tab goes on
            // along the row.
            if (size == normal) {
                wxWindow* memoryField = dialog.FindWindow("memory");
                memoryField->SetFocus();
                PumpEvents();
                wxUIActionSimulator().Char(WXK_TAB);
                PumpEvents(100);
                EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(MachineSettingsDialog::ID_BROWSE_MEMORY));
                wxUIActionSimulator().Char(WXK_TAB);
                PumpEvents(100);
                EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow("map"));
                // Taken from the translation, so the letter pressed is that of the current
                // language. In English "S&tack depth:" gives Alt+T.
                const wxString label = wxGetTranslation("S&tack depth:");
                wxUIActionSimulator().Char(wxTolower(label[label.Find('&') + 1]), wxMOD_ALT);
                PumpEvents(100);
                EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow("stack"));
            }
            // A refusal's message fits too.
            wxDynamicCast(dialog.FindWindow("cycles"), wxTextCtrl)->ChangeValue("-");
            // Validate puts its message into the dialog, which may grow for it, so the width is
            // measured again afterwards.
            EXPECT_FALSE(dialog.Validate());
            PumpEvents();
            EXPECT_LE(dialog.GetSize().x, 640);
            wxWindow* error = dialog.FindWindow("error");
            EXPECT_GE(error->GetSize().x, error->GetBestSize().x);
            dialog.Hide();
            PumpEvents();
        }
        // The next call takes the frame's size as the normal one, so it must not be left at
        // 640x480.
        frame->SetSize(normal);
    };
    checkFits("Machine Settings");

    // Labels are translated as the window is built, so the window has to be closed and opened
    // again once the locale is set.
    CloseMainFrame(frame);
    SpanishLocale spanish;
    ASSERT_TRUE(spanish.loaded);
    Open();
    wxMenuBar* menus = frame->GetMenuBar();
    wxMenuItem* item = menus->FindItem(ID_RUN_SETTINGS);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel().utf8_string(), "Ajustes de la &máquina...");
    checkFits(wxString::FromUTF8("Ajustes de la máquina"));
    OpenFile(source);
    Settings(AnswerSettings(Fields{{"stack", "2000"}},
                            wxString::FromUTF8("La profundidad de la pila necesita un número de 0 a 1024 (decimal o "
                                               "hexadecimal con 0x): 2000")));
    Settings(AnswerSettings(Fields{{"stack", "3"}}));
    EXPECT_EQ(Status(), "Los ajustes de la máquina se aplican desde el próximo inicio del programa");
    CloseMainFrame(frame);
    // TearDown closes frame once more, so a window must be open when the test ends.
    Open();
}
