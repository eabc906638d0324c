#include "check/checkcoordinator.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/stc/stc.h>

#include "check/checkdecorator.h"
#include "check/checkreport.h"
#include "files/documentcodec.h"
#include "editing/sourcelexer.h"
#include "language/statementshape.h"

using State = MicroinstructionPanel::State;

CheckCoordinator::CheckCoordinator(wxStyledTextCtrl& stc, MicroinstructionPanel& microPanel,
                                   const DocumentCodec& documentCodec,
                                   std::function<void(const wxString&)> statusText)
    : editor(stc),
      panel(microPanel),
      codec(documentCodec),
      status(std::move(statusText)),
      decorator(std::make_unique<CheckDecorator>(stc)),
      runner(std::make_unique<CheckRunner>(
          [this] { return Source(); },
          [this](const CheckRunner::Result& result) { OnFinished(result); })),
      margin(stc)
{
    // An empty document holds no statement, and needs no check to say so.
    SetListing({});
    editor.Bind(wxEVT_STC_MODIFIED, &CheckCoordinator::OnModified, this);
    editor.Bind(wxEVT_STC_UPDATEUI, &CheckCoordinator::OnEditorUpdateUI, this);
}

CheckCoordinator::~CheckCoordinator()
{
    // Its result would be handed to the editor.
    if (reader.joinable())
        reader.join();
    editor.Unbind(wxEVT_STC_MODIFIED, &CheckCoordinator::OnModified, this);
    editor.Unbind(wxEVT_STC_UPDATEUI, &CheckCoordinator::OnEditorUpdateUI, this);
}

void CheckCoordinator::SetAssembler(const wxString& program)
{
    runner->SetAssembler(program);
}

void CheckCoordinator::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    if (!(event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        return;
    // New lines move every statement below them, and so does a statement
    // begun or ended within a line: the old listing would show the wrong
    // addresses there until the next check. Those above keep theirs.
    const int added = event.GetLinesAdded();
    const int line = editor.LineFromPosition(event.GetPosition());
    if (added != 0)
        margin.LinesMoved(line, added);
    ScheduleCheck(added != 0 || ChangesStatements(event, line) ? line : kNoneStale);
}

bool CheckCoordinator::ChangesStatements(const wxStyledTextEvent& event, int line) const
{
    // Nothing left there to go stale.
    if (listing.empty() || line >= staleFrom)
        return false;
    const int lineStart = editor.PositionFromLine(line);
    // Without the comment state where the line starts nothing is sure; the
    // lexer has always styled up to the change it was told of.
    if (editor.GetEndStyled() < lineStart)
        return true;
    const bool inComment = SourceLexer::IsInComment(editor, lineStart);
    const wxCharBuffer raw = editor.GetLineRaw(line);
    std::string after(raw.data(), raw.length());
    while (!after.empty() && (after.back() == '\n' || after.back() == '\r'))
        after.pop_back();
    const std::size_t offset = static_cast<std::size_t>(event.GetPosition() - lineStart);
    const std::size_t length = static_cast<std::size_t>(event.GetLength());
    std::string before = after;
    if (event.GetModificationType() & wxSTC_MOD_INSERTTEXT) {
        if (offset + length > before.size())
            return true;
        before.erase(offset, length);
    } else {
        const wxScopedCharBuffer removed = event.GetText().utf8_str();
        if (removed.length() != length || offset > before.size())
            return true;
        before.insert(offset, removed.data(), removed.length());
    }
    return StatementShape::Of(before.data(), before.size(), inComment)
        != StatementShape::Of(after.data(), after.size(), inComment);
}

void CheckCoordinator::TextReplaced()
{
    // The control drops the margin's texts with the old text; whatever is
    // left on the lines that had one is cleared with the listing.
    ScheduleCheck(0);
}

void CheckCoordinator::OnEditorUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    UpdateMicroinstruction();
}

void CheckCoordinator::ScheduleCheck(int stale)
{
    // What a finished check found is for the text as it was.
    delivery.reset();
    if (!checking)
        return;
    if (editor.GetLength() == 0) {
        // Nothing written yet is no error worth a mark.
        runner->Cancel();
        decorator->Clear();
        SetListing({});
        return;
    }
    if (PauseForLength())
        return;
    if (stale != kNoneStale)
        ForgetFrom(stale, State::Checking);
    runner->Schedule();
}

bool CheckCoordinator::PauseForLength()
{
    // Far beyond any microprogram, a check at every pause would copy and
    // assemble the whole text for nothing; the length is known at no cost.
    const bool tooLong = static_cast<std::size_t>(editor.GetLength()) > CheckRunner::kMaxSourceBytes;
    if (tooLong && !paused) {
        Stop(State::Failed);
        status(_("The text is too long to check while typing"));
        // Taken back by the first check once the text is short again.
        failureShown = true;
    }
    paused = tooLong;
    return tooLong;
}

void CheckCoordinator::SetChecking(bool on)
{
    checking = on;
    failureShown = false;
    if (!on) {
        Stop(State::Off);
        return;
    }
    paused = false;
    // An empty text gets its empty listing at once and a text too long to
    // check pauses the check (see ScheduleCheck).
    ScheduleCheck(0);
    if (editor.GetLength() > 0 && !paused)
        runner->RunNow();
}

void CheckCoordinator::SetAddressesShown(bool shown)
{
    margin.SetShown(shown);
    margin.SetListing(listing);
}

void CheckCoordinator::Stop(State state)
{
    delivery.reset();
    runner->Cancel();
    decorator->Clear();
    DropListing(state);
}

void CheckCoordinator::SetListing(const std::vector<ListingEntry>& entries)
{
    listing = entries;
    staleFrom = kNoneStale;
    panel.SetListing(listing);
    margin.SetListing(listing);
}

void CheckCoordinator::ForgetFrom(int line, State state)
{
    // A statement begun above the line keeps its address: only those
    // before it decide that.
    listing.erase(std::remove_if(listing.begin(), listing.end(),
                                 [line](const ListingEntry& entry) {
                                     return entry.firstLine - 1 >= line;
                                 }),
                  listing.end());
    staleFrom = std::min(staleFrom, line);
    panel.SetState(state);
    margin.ForgetFrom(line);
}

int CheckCoordinator::AddressAtLine(int line) const
{
    if (line >= staleFrom)
        return -1;
    const std::vector<std::size_t> found = ListingReader::EntriesOnLine(listing, line + 1);
    return found.empty() ? -1 : static_cast<int>(listing[found.front()].address);
}

void CheckCoordinator::UpdateMicroinstruction()
{
    if (!panel.IsShownOnScreen())
        return;
    const int pos = editor.GetCurrentPos();
    const int line = editor.LineFromPosition(pos);
    const wxCharBuffer text = editor.GetLineRaw(line);
    panel.ShowCaret(line + 1, std::string(text.data(), text.length()),
                    pos - editor.PositionFromLine(line));
}

std::string CheckCoordinator::Source() const
{
    // One copy, straight from the control's buffer.
    std::string text(editor.GetCharacterPointer(), static_cast<std::size_t>(editor.GetLength()));
    // Assembled as it would be saved; a character that Latin-1 cannot hold
    // leaves the text as UTF-8, where the assembler reports it anyway.
    if (codec.GetEncoding() == DocumentCodec::Encoding::Latin1) {
        std::string bytes;
        std::size_t bad = 0;
        if (DocumentCodec::Utf8ToLatin1(text, bytes, bad))
            return bytes;
    }
    return text;
}

void CheckCoordinator::OnFinished(const CheckRunner::Result& result)
{
    if (result.status != CheckRunner::Result::Status::Done) {
        ShowFailure(result);
        return;
    }
    if (failureShown)
        status(wxEmptyString);
    failureShown = false;
    delivery = std::make_unique<Delivery>();
    const unsigned generation = ++deliveryGeneration;
    // Reading tarnic's output against a long text takes longer than a key
    // may wait: it is done on another thread, on a copy of the text, which
    // a run ends only while it is as it was assembled.
    if (reader.joinable())
        reader.join();
    std::string text(editor.GetCharacterPointer(), static_cast<std::size_t>(editor.GetLength()));
    reader = std::thread([this, generation, errors = result.errors, listing = result.listing,
                          text = std::move(text)] {
        auto report = std::make_shared<CheckReport>(errors, listing, text);
        editor.CallAfter([this, generation, report] {
            if (!delivery || generation != deliveryGeneration)
                return;
            delivery->report = report;
            Deliver(generation);
        });
    });
}

void CheckCoordinator::Deliver(unsigned generation)
{
    // Dropped by an edit, or overtaken by a newer check.
    if (!delivery || generation != deliveryGeneration || !delivery->report)
        return;
    switch (delivery->step++) {
    case 0: decorator->Show(delivery->report->GetDiagnostics()); break;
    default: {
        const std::unique_ptr<Delivery> done = std::move(delivery);
        const CheckReport& report = *done->report;
        if (report.SecondPassStopped())
            DropListing(State::SecondPassStopped);
        else if (!report.ListingValid())
            DropListing(State::Failed);
        else
            SetListing(report.GetEntries());
        UpdateMicroinstruction();
        return;
    }
    }
    // The next step after whatever input came meanwhile.
    editor.CallAfter([this, generation] { Deliver(generation); });
}

void CheckCoordinator::ShowFailure(const CheckRunner::Result& result)
{
    delivery.reset();
    decorator->Clear();
    DropListing(State::Failed);
    // Said once, not after every pause in typing.
    if (!failureShown)
        status(result.status == CheckRunner::Result::Status::TooLong
                   ? _("The text is too long to check while typing")
                   : wxString::Format(_("Checking while typing failed: %s"), result.reason));
    failureShown = true;
}
