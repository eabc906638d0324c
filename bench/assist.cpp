// Measures the help with the language in the real main window on a large
// source, from inside the program: the time from a key event to the
// completion list drawn (Ctrl+Space), the cost of a keystroke with
// completion and parameter hints on against the same keystrokes with them
// off, side by side, and the time from the toolkit's dwell event to the
// hover tip drawn. bench/assist.sh times the list from a typed key to its
// pixels on the screen from the outside, beside Geany's.
// Usage: assist_bench <source>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "benchwindow.h"
#include "assist/completion.h"
#include "window/mainframe.h"
#include "assist/parameterhints.h"
#include "editing/stc.h"

namespace {

// A key as the control receives it from the keyboard.
void Key(Stc* editor, wxEventType type, int code, bool control = false)
{
    wxKeyEvent key(type);
    key.m_keyCode = key.m_uniChar = code;
    key.m_controlDown = control;
    key.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(key);
}

// From Ctrl+Space to the list drawn (forced), at a fresh line in the
// middle of the text; the line is taken out again after each.
std::vector<double> ListLatencies(MainFrame* frame, Stc* editor)
{
    Completion& completion = frame->GetCompletion();
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        editor->GotoPos(editor->GetLineEndPosition(editor->GetLineCount() / 2));
        editor->NewLine();
        Key(editor, wxEVT_CHAR, 'j');
        Pump();
        const BenchClock::time_point start = BenchClock::now();
        Key(editor, wxEVT_KEY_DOWN, WXK_SPACE, true);
        Pump();
        editor->Update();
        for (wxWindow* child : editor->GetChildren())
            child->Update();
        const double ms = Ms(start);
        // The first one warms the caches.
        if (completion.IsOpen() && i > 0)
            times.push_back(ms);
        Key(editor, wxEVT_KEY_DOWN, WXK_ESCAPE);
        editor->DelLineLeft();
        editor->DeleteBack();
        Pump();
    }
    return times;
}

// From the toolkit's dwell event to the tip on the screen, with the pointer
// resting on a label's use, a keyword and a number in the middle of the text.
std::vector<double> HoverLatencies(Stc* editor)
{
    const int middle = editor->PositionFromLine(editor->GetLineCount() / 2);
    const int call = editor->FindText(middle, editor->GetLength(), "ldcount(16)");
    const int jump = editor->FindText(middle, editor->GetLength(), "jump(L");
    if (call < 0 || jump < 0)
        return {};
    const int places[] = {jump + 6, call + 2, call + 9};
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const int pos = places[i % 3];
        editor->GotoPos(pos);
        const wxPoint point = editor->PointFromPosition(pos) + wxPoint(2, editor->TextHeight(0) / 2);
        editor->WarpPointer(point.x, point.y);
        Pump();
        wxStyledTextEvent dwell(wxEVT_STC_DWELLSTART, editor->GetId());
        dwell.SetEventObject(editor);
        dwell.SetPosition(pos);
        dwell.SetX(point.x);
        dwell.SetY(point.y);
        const BenchClock::time_point start = BenchClock::now();
        editor->GetEventHandler()->ProcessEvent(dwell);
        Pump();
        for (wxWindow* child : editor->GetChildren())
            child->Update();
        const double ms = Ms(start);
        if (editor->CallTipActive() && i > 0)
            times.push_back(ms);
        editor->CallTipCancel();
        Pump();
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: assist_bench <source>\n");
        return 1;
    }
    BenchWindow window(argv, argv[1]);
    if (!window.Started())
        return 2;
    MainFrame* frame = window.Frame();
    Stc* editor = window.Editor();
    // Checking while typing would add its own work to both sides alike;
    // left out, the comparison sees only completion and hints.
    window.SetCheckWhileTyping(false);
    std::printf("source: %d lines, %d bytes\n", editor->GetLineCount(), editor->GetLength());

    const std::vector<double> asked = ListLatencies(frame, editor);
    if (asked.empty()) {
        std::printf("the completion list did not open\n");
        return 3;
    }
    std::printf("Ctrl+Space event to the completion list drawn, inside the program: median %.1f ms, "
                "worst %.1f ms (target at most 30 ms)\n", Median(asked), Worst(asked));

    const std::vector<double> hovers = HoverLatencies(editor);
    if (hovers.empty()) {
        std::printf("the hover tip did not show\n");
        return 3;
    }
    std::printf("dwell event to the hover tip drawn, inside the program: median %.1f ms, worst %.1f ms (target at most 50 ms)\n",
                Median(hovers), Worst(hovers));

    // Typing at the end of a line: first keys that open nothing (names
    // past their second letter, numbers, operators), then a statement whose
    // keys also open the list and a tip, the help's own output.
    editor->GotoPos(editor->GetLineEndPosition(editor->GetLineCount() / 2));
    editor->NewLine();
    const auto typing = [&](const std::string& statement) {
        std::string keys;
        for (int i = 0; i < 5; ++i)
            keys += statement;
        return [&frame, &editor, keys](bool on) {
            frame->GetCompletion().Enable(on);
            frame->GetParameterHints().Enable(on);
            editor->BeginUndoAction();
            const Cost perKey = TypeKeys(editor, keys, false);
            editor->EndUndoAction();
            editor->Undo();
            return perKey;
        };
    };
    std::printf("-- keys that open nothing\n");
    const double ratio = CompareKeystrokes("completion and hints", 8, 1.05,
                                           typing("r12 = r12 + r13 - 100, r1 = r2, wxyz;"));
    // Showing the list and the tip is what these keys are for; their cost
    // is printed for comparison, the target applies to the keys above.
    std::printf("-- keys that also open the list and a tip\n");
    CompareKeystrokes("completion and hints", 8, 0, typing("r12 = r12 + r13, ldcount(16);"));
    return Worst(asked) <= 30 && Worst(hovers) <= 50 && ratio <= 1.05 ? 0 : 3;
}
