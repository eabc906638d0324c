// A window that reads its theme's font and colours once. Without a font or
// colour of its own, a window asks the toolkit's style again on every
// request, and every device context made on it asks three times: some
// milliseconds of every start, and more on every paint. A theme change
// reads them anew.
#ifndef KESTREL_CACHEDLOOK_H
#define KESTREL_CACHEDLOOK_H

#include <wx/event.h>
#include <wx/window.h>

template <class Base>
class CachedLook : public Base {
public:
    using Base::Base;

    wxVisualAttributes GetDefaultAttributes() const override
    {
        // Before the toolkit's widget exists there is no style to keep.
        if (!looked && this->GetHandle() != nullptr) {
            look = Base::GetDefaultAttributes();
            looked = true;
            if (!listening) {
                listening = true;
                const_cast<CachedLook*>(this)->Bind(wxEVT_SYS_COLOUR_CHANGED,
                                                    &CachedLook::OnThemeChanged,
                                                    const_cast<CachedLook*>(this));
            }
        }
        return looked ? look : Base::GetDefaultAttributes();
    }

private:
    void OnThemeChanged(wxSysColourChangedEvent& event)
    {
        looked = false;
        // The window's own handling passes the change on to its children.
        event.Skip();
    }

    mutable wxVisualAttributes look;
    mutable bool looked = false;
    mutable bool listening = false;
};

#endif
