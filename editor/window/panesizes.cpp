/*
 * Keeps the pane shares in a settings group. Reading forces each stored number into its range, and
 * writing leaves out shares still at -1, so the next start sees them as unset.
 */
#include "window/panesizes.h"

#include <algorithm>

#include <wx/config.h>

#include "window/sharesplitter.h"

void PaneSizes::Read(wxConfigBase& config, const wxString& group)
{
    config.SetPath(group);
    double share = 0;
    if (config.Read("LowerPaneShare", &share))
        lowerShare = ShareSplitter::Clamp(share);
    // A stored 0.9 becomes 0.7, and NaN becomes 0.05 in Clamp, then 0.3.
    if (config.Read("PanelShare", &share))
        panelShare = std::min(kMaxPanelShare, std::max(kMinPanelShare, ShareSplitter::Clamp(share)));
    if (config.Read("MachineShare", &share))
        machineShare = std::min(kMaxMachineShare, std::max(kMinMachineShare, ShareSplitter::Clamp(share)));
    config.SetPath("..");
}

void PaneSizes::Write(wxConfigBase& config, const wxString& group) const
{
    config.SetPath(group);
    if (lowerShare > 0)
        config.Write("LowerPaneShare", lowerShare);
    config.Write("PanelShare", panelShare);
    if (machineShare > 0)
        config.Write("MachineShare", machineShare);
    config.SetPath("..");
}
