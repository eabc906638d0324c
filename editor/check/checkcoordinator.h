// Checking while typing, put together: it runs the background check when
// the text changes, and when a check ends hands what it found to the marks
// in the text, the microinstruction panel and the address margin. It also
// pauses checking for a text too long to check, says once in the status bar
// why checking fails, and keeps the on/off state of checking and of the
// margin. The frame keeps the menus and the layout and asks it.
#ifndef KESTREL_CHECKCOORDINATOR_H
#define KESTREL_CHECKCOORDINATOR_H

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "check/addressmargin.h"
#include "check/checkrunner.h"
#include "check/listingreader.h"
#include "check/microinstructionpanel.h"

class CheckDecorator;
class CheckReport;
class DocumentCodec;
class wxStyledTextCtrl;
class wxStyledTextEvent;

class CheckCoordinator {
public:
    // status writes the note about a failed or paused check; codec tells
    // the encoding in which the text would be saved, and so assembled.
    CheckCoordinator(wxStyledTextCtrl& editor, MicroinstructionPanel& panel,
                     const DocumentCodec& codec, std::function<void(const wxString&)> status);
    ~CheckCoordinator();
    CheckCoordinator(const CheckCoordinator&) = delete;
    CheckCoordinator& operator=(const CheckCoordinator&) = delete;

    // The assembler to run; empty finds tarnic as the Assemble command does.
    void SetAssembler(const wxString& program);

    bool IsChecking() const { return checking; }
    // Off, the marks, the panel's listing and the addresses go at once; on,
    // the text is checked at once.
    void SetChecking(bool on);
    bool AreAddressesShown() const { return margin.IsShown(); }
    void SetAddressesShown(bool shown);

    // The whole text was replaced without a change notice (a load): it
    // needs its check, and nothing of the old one holds.
    void TextReplaced();
    // Shows the statement at the caret in the panel, when it is on screen.
    void UpdateMicroinstruction();

    // The address of the microinstruction whose statement spans an editor
    // line (from 0) in the latest check that ran the second pass; -1 when
    // there is none, an edit since may have moved it, or checking is off.
    int AddressAtLine(int line) const;

    // Whether a finished check is still being handed to the marks, the
    // panel and the margin.
    bool IsDelivering() const { return delivery != nullptr; }

    CheckRunner& GetRunner() { return *runner; }
    CheckDecorator& GetDecorator() { return *decorator; }

private:
    void OnModified(wxStyledTextEvent& event);
    void OnEditorUpdateUI(wxStyledTextEvent& event);
    // Whether a change within one line may move addresses still known.
    bool ChangesStatements(const wxStyledTextEvent& event, int line) const;
    // staleFrom: the first line (from 0) on which the latest listing's
    // addresses may no longer hold, kNoneStale when they all do.
    void ScheduleCheck(int staleFrom);
    void OnFinished(const CheckRunner::Result& result);
    // One step of handing a finished check over; each is short enough for a
    // key pressed meanwhile not to wait, on the longest text checked.
    void Deliver(unsigned generation);
    void ShowFailure(const CheckRunner::Result& result);
    // Stops checking, and says so once, while the text is too long to check.
    bool PauseForLength();
    std::string Source() const;
    // A listing current for the text, or none, with the panel's reason.
    void SetListing(const std::vector<ListingEntry>& entries);
    void DropListing(MicroinstructionPanel::State state) { ForgetFrom(0, state); }
    // Forgets the addresses from a line on; the panel waits for the check.
    void ForgetFrom(int line, MicroinstructionPanel::State state);
    // Stops the check and takes its marks and its listing away.
    void Stop(MicroinstructionPanel::State state);

    wxStyledTextCtrl& editor;
    MicroinstructionPanel& panel;
    const DocumentCodec& codec;
    std::function<void(const wxString&)> status;
    std::unique_ptr<CheckDecorator> decorator;
    std::unique_ptr<CheckRunner> runner;
    AddressMargin margin;
    static constexpr int kNoneStale = std::numeric_limits<int>::max();
    // The latest check's microinstructions that still match the text; the
    // lines from staleFrom on have none.
    std::vector<ListingEntry> listing;
    int staleFrom = kNoneStale;
    bool checking = true;
    bool failureShown = false;
    // A finished check on its way to the screen, dropped by any change: its
    // report, read on another thread, then shown in steps.
    struct Delivery {
        std::shared_ptr<const CheckReport> report;
        int step = 0;
    };
    std::unique_ptr<Delivery> delivery;
    unsigned deliveryGeneration = 0;
    std::thread reader;
    bool paused = false;
};

#endif
