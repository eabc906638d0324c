#include "window/lowertabs.h"

#include <wx/notebook.h>

namespace {
// Room for the tabs and a row of a page, whatever the theme.
const wxSize kLeast(160, 90);
}

LowerTabs::LowerTabs(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxNO_BORDER, "lowerTabs")
{
    book = new wxNotebook(this, id, wxPoint(0, 0), wxSize(400, 200));
    Bind(wxEVT_SIZE, &LowerTabs::OnSize, this);
    // Shown once the window has been mapped at its size.
    book->Hide();
    Bind(wxEVT_IDLE, &LowerTabs::OnIdle, this);
}

void LowerTabs::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!IsShownOnScreen() || GetClientSize().x < kLeast.x || GetClientSize().y < kLeast.y)
        return;
    Unbind(wxEVT_IDLE, &LowerTabs::OnIdle, this);
    book->Show();
}

void LowerTabs::OnSize(wxSizeEvent&)
{
    const wxSize size = GetClientSize();
    book->SetSize(0, 0, std::max(size.x, kLeast.x), std::max(size.y, kLeast.y));
}
