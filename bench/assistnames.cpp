// Measures the help with names on a large program (some 1 MB, 20,000
// labels) in the real main window, driven by real keys through the X
// server (its test extension, see xkeys.h): each time runs from the key
// leaving for the X server to the
// end of the toolkit's own paint of the popup it opens (nothing is
// painted on demand), and beside it the longest hold of the window's
// thread in that span, measured from outside by the window manager's
// ping (see pingwatch.h). Measured: a pause after an edit (the names are
// read again then), the second letter of a name and Ctrl+Space right
// after an edit, Go to Label opening and each key in its filter.
// Usage: assist_names_bench <source>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/evtloop.h>
#include <wx/listctrl.h>
#include <wx/popupwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include "benchwindow.h"
#include "assist/completion.h"
#include "assist/gotolabeldialog.h"
#include "window/mainframe.h"
#include "paintwatch.h"
#include "pingwatch.h"
#include "editing/stc.h"
#include "xkeys.h"

#include <X11/keysym.h>

namespace {

const int kSamples = 7;
const double kHoldTarget = 16;
const double kKeyTarget = 30;

struct Figures {
    std::vector<double> times;  // key to painted, ms
    std::vector<double> holds;  // longest hold in each span, ms
};

// The completion list (not the description beside it) of the editor.
PaintWatch::Match CompletionRowsOf(Stc* editor)
{
    return [editor](wxWindow* window) {
        for (wxWindow* at = window; at; at = at->GetParent())
            if (wxDynamicCast(at, wxPopupWindow))
                return at->GetParent() == editor && wxDynamicCast(window, wxVListBox) != nullptr;
        return false;
    };
}

// The rows of the Go to Label list (not its heading, at the top).
PaintWatch::Match LabelRows()
{
    return [](wxWindow* window) {
        wxWindow* list = window->GetParent();
        return list && list->GetName() == "labels" && window->GetPosition().y > 0
            && dynamic_cast<GoToLabelDialog*>(wxGetTopLevelParent(window)) != nullptr;
    };
}

void PressModifiers(XKeys& keys, int modifiers, bool down)
{
    for (const auto& [flag, key] : {std::pair<int, unsigned long>{wxMOD_CONTROL, XK_Control_L},
                                    {wxMOD_SHIFT, XK_Shift_L}})
        if (modifiers & flag) {
            if (down)
                keys.Down(key);
            else
                keys.Up(key);
        }
}

// One key through the X server, timed to the paint it causes.
bool TimeKey(XKeys& keys, PaintWatch& paints, PingWatch& pings, const PaintWatch::Match& match,
             unsigned long key, int modifiers, Figures& figures)
{
    // The modifiers are down before the key, as a user holds them.
    PressModifiers(keys, modifiers, true);
    Settle(150);
    paints.Arm(match);
    pings.Reset();
    const BenchClock::time_point start = BenchClock::now();
    keys.Press(key);
    PressModifiers(keys, modifiers, false);
    const bool painted = WaitUntil([&] { return paints.Painted(); }, 10000);
    if (painted)
        figures.times.push_back(std::chrono::duration<double, std::milli>(paints.When() - start).count());
    // A hold that follows the paint belongs to the key too.
    Settle(100);
    figures.holds.push_back(pings.Longest());
    return painted;
}

void Print(const char* what, const Figures& figures, double target)
{
    std::printf("%s: median %.1f ms, worst %.1f ms (target under %.0f ms); longest hold of the "
                "window's thread: median %.1f ms, worst %.1f ms (target at most %.0f ms)\n",
                what, figures.times.empty() ? 0 : Median(figures.times), Worst(figures.times), target,
                Median(figures.holds), Worst(figures.holds), kHoldTarget);
}

// A new label on a line of its own in the middle of the text, then the
// start of a name on the next line: the edit that comes before each key.
void EditThenType(wxUIActionSimulator& sim, Stc* editor, const std::string& label,
                  const std::string& start)
{
    editor->GotoPos(editor->GetLineEndPosition(editor->GetLineCount() / 2));
    Settle(50);
    // The simulator types no line ends: Return is a key of its own.
    sim.Char(WXK_RETURN);
    sim.Text((label + ": nop;").c_str());
    sim.Char(WXK_RETURN);
    if (!start.empty())
        sim.Text(start.c_str());
    Settle(50);
}

// The pointer at rest on a label's use in the middle of the text: from
// the toolkit's dwell event to the end of the toolkit's own paint of the
// hover tip, as the text stands (the names read already) or right after
// an edit (read again on their thread).
bool TimeRest(Stc* editor, PaintWatch& paints, PingWatch& pings, int pos, Figures& figures)
{
    editor->GotoPos(pos);
    const wxPoint point = editor->PointFromPosition(pos) + wxPoint(2, editor->TextHeight(0) / 2);
    editor->WarpPointer(point.x, point.y);
    Settle(50);
    wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, editor->GetId());
    dwell.SetEventObject(editor);
    dwell.SetPosition(pos);
    dwell.SetX(point.x);
    dwell.SetY(point.y);
    paints.Arm([editor](wxWindow* window) { return window->GetParent() == editor; });
    pings.Reset();
    const BenchClock::time_point start = BenchClock::now();
    editor->GetEventHandler()->ProcessEvent(dwell);
    const bool painted = WaitUntil([&] { return paints.Painted(); }, 5000);
    if (painted)
        figures.times.push_back(std::chrono::duration<double, std::milli>(paints.When() - start).count());
    Settle(100);
    figures.holds.push_back(pings.Longest());
    editor->CallTipCancel();
    Settle(50);
    return painted;
}

void UndoEdit(wxUIActionSimulator& sim, Stc* editor)
{
    sim.Char(WXK_ESCAPE);
    Settle(100);
    while (editor->CanUndo())
        editor->Undo();
    Settle(100);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: assist_names_bench <source>\n");
        return 1;
    }
    BenchWindow window(argv, argv[1]);
    if (!window.Started())
        return 2;
    MainFrame* frame = window.Frame();
    Stc* editor = window.Editor();
    // Checking while typing has a bench of its own (check.sh); here only
    // the help with names is measured.
    window.SetCheckWhileTyping(false);
    editor->EmptyUndoBuffer();
    PingWatch pings(GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle())));
    if (!pings.IsOk()) {
        std::printf("no X display for the pings\n");
        return 2;
    }
    PaintWatch paints;
    // Typing that sets up a measure goes through the toolkit's simulator,
    // which waits for each key to be handled; the keys timed do not.
    wxUIActionSimulator sim;
    XKeys keys;
    frame->Raise();
    editor->SetFocus();
    Settle(500);
    if (pings.Answered() == 0 && (pings.Reset(), Settle(200), pings.Answered() == 0)) {
        std::printf("the window does not answer pings\n");
        return 2;
    }
    std::printf("source: %d lines, %d bytes\n", editor->GetLineCount(), editor->GetLength());

    // A pause after typing a statement: the names are read again.
    Figures pause;
    for (int i = 0; i < kSamples; ++i) {
        editor->GotoPos(editor->GetLineEndPosition(editor->GetLineCount() / 2));
        Settle(100);
        sim.Char(WXK_RETURN);
        sim.Text("r1 = r2;");
        Settle(30);
        pings.Reset();
        Settle(1200);
        pause.holds.push_back(pings.Longest());
        UndoEdit(sim, editor);
    }
    std::printf("pause of 1.2 s after an edit: longest hold of the window's thread median %.1f ms, "
                "worst %.1f ms (target at most %.0f ms)\n",
                Median(pause.holds), Worst(pause.holds), kHoldTarget);

    // The second letter of a label's name (some 11,000 begin alike), and
    // Ctrl+Space after its first letter (all 20,000), right after an edit
    // that adds a label, which should be offered too.
    Figures second, asked, plain;
    int newOffered = 0;
    const PaintWatch::Match editorItself = [editor](wxWindow* window) { return window == editor; };
    for (int i = 0; i < kSamples; ++i) {
        const std::string label = "L1x" + std::to_string(i);
        EditThenType(sim, editor, label, "L");
        if (!TimeKey(keys, paints, pings, CompletionRowsOf(editor), XK_1, wxMOD_NONE, second))
            std::printf("no list after the second letter\n");
        // The list holds the first names in its order; one more letter
        // brings the new one up.
        sim.Char('x');
        Settle(100);
        if (frame->GetCompletion().Offered().Index(label) != wxNOT_FOUND)
            ++newOffered;
        UndoEdit(sim, editor);

        // The floor: a second letter that no word begins with.
        EditThenType(sim, editor, "L1w" + std::to_string(i), "L");
        TimeKey(keys, paints, pings, editorItself, XK_q, wxMOD_NONE, plain);
        UndoEdit(sim, editor);

        EditThenType(sim, editor, "L1y" + std::to_string(i), "L");
        if (!TimeKey(keys, paints, pings, CompletionRowsOf(editor), XK_space, wxMOD_CONTROL, asked))
            std::printf("no list after Ctrl+Space\n");
        UndoEdit(sim, editor);
    }
    Print("second letter to completion list painted", second, kKeyTarget);
    Print("Ctrl+Space to completion list painted", asked, kKeyTarget);
    Print("a second letter that opens nothing, to the editor painted (the floor)", plain, kKeyTarget);
    std::printf("label added just before offered with the second letter: %d of %d\n", newOffered,
                kSamples);

    // Go to Label: the key to its list painted, then each key in its
    // filter; the dialog is modal, so it is driven from inside its loop.
    Figures opening, filtering;
    for (int i = 0; i < kSamples; ++i) {
        EditThenType(sim, editor, "L1z" + std::to_string(i), "");
        bool inside = false;
        BenchClock::time_point start;
        wxTimer driver;
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (inside || !paints.Painted())
                return;
            inside = true;
            driver.Stop();
            opening.times.push_back(std::chrono::duration<double, std::milli>(paints.When() - start).count());
            Settle(100);
            opening.holds.push_back(pings.Longest());
            for (unsigned long key : {XK_1, XK_2, XK_3, XK_BackSpace, XK_BackSpace, XK_BackSpace})
                if (!TimeKey(keys, paints, pings, LabelRows(), key, wxMOD_NONE, filtering))
                    std::printf("no list after a filter key\n");
            sim.Char(WXK_ESCAPE);
        });
        PressModifiers(keys, wxMOD_CONTROL | wxMOD_SHIFT, true);
        Settle(150);
        paints.Arm(LabelRows());
        pings.Reset();
        start = BenchClock::now();
        driver.Start(2);
        keys.Press(XK_g);
        PressModifiers(keys, wxMOD_CONTROL | wxMOD_SHIFT, false);
        if (!WaitUntil([&] { return inside && !dynamic_cast<GoToLabelDialog*>(wxGetActiveWindow()); },
                       30000))
            std::printf("the Go to Label dialog did not open and close\n");
        driver.Stop();
        UndoEdit(sim, editor);
    }
    // Resting the pointer on a label's use.
    Figures rest, restAfterEdit;
    const int use = editor->FindText(editor->PositionFromLine(editor->GetLineCount() / 2),
                                     editor->GetLength(), "jump(L");
    for (int i = 0; use >= 0 && i <= kSamples; ++i) {
        // The first rest reads the names of the text as loaded.
        Figures& figures = i == 0 ? restAfterEdit : rest;
        if (!TimeRest(editor, paints, pings, use + 6, figures))
            std::printf("no hover tip\n");
        if (i == 0)
            figures.times.clear(), figures.holds.clear();
    }
    for (int i = 0; use >= 0 && i < kSamples; ++i) {
        // An edit far above it, then the rest.
        editor->InsertText(editor->PositionFromLine(10), "r1 = r2;\n");
        const int moved = editor->FindText(editor->PositionFromLine(editor->GetLineCount() / 2),
                                           editor->GetLength(), "jump(L");
        if (!TimeRest(editor, paints, pings, moved + 6, restAfterEdit))
            std::printf("no hover tip after an edit\n");
        UndoEdit(sim, editor);
    }

    Print("Go to Label, key to its list painted", opening, kKeyTarget);
    Print("filter key in Go to Label to its list painted", filtering, kKeyTarget);
    Print("pointer at rest on a label's use to its hover tip painted", rest, kKeyTarget);
    Print("the same 50 ms after an edit that adds a line above it", restAfterEdit, kKeyTarget);
    const bool met = Worst(pause.holds) <= kHoldTarget && Worst(second.times) < kKeyTarget
        && Worst(second.holds) <= kHoldTarget && Worst(asked.times) < kKeyTarget
        && Worst(asked.holds) <= kHoldTarget && Worst(filtering.times) < kKeyTarget
        && Worst(filtering.holds) <= kHoldTarget && Worst(opening.holds) <= kHoldTarget
        && newOffered == kSamples && second.times.size() == kSamples && asked.times.size() == kSamples
        && filtering.times.size() == 6 * kSamples;
    return met ? 0 : 3;
}
