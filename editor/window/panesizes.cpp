#include "window/panesizes.h"

#include <wx/config.h>

#include "window/sharesplitter.h"

void PaneSizes::Read(wxConfigBase& config, const wxString& group)
{
    config.SetPath(group);
    double share = 0;
    if (config.Read("LowerPaneShare", &share))
        lowerShare = ShareSplitter::Clamp(share);
    long width = 0;
    if (config.Read("PanelWidth", &width) && width > 0 && width < 100000)
        panelWidth = static_cast<int>(width);
    config.SetPath("..");
}

void PaneSizes::Write(wxConfigBase& config, const wxString& group) const
{
    config.SetPath(group);
    config.Write("LowerPaneShare", lowerShare);
    if (panelWidth > 0)
        config.Write("PanelWidth", static_cast<long>(panelWidth));
    config.SetPath("..");
}
