/*
 * Decodes the PNG images compiled into the program, ahead of time on a second thread or on demand.
 * StartDecodingResources fills one shared list; the loaders find a name in the embedded table and
 * take the image at the same index through TakeImage. Joining the thread is the only
 * synchronisation, so it comes before every read of the list.
 */
#include "runtime/resources.h"

#include <thread>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

// Generated at build time from the resources folder.
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

namespace {
wxImage DecodeResource(const EmbeddedResource& resource)
{
    wxMemoryInputStream stream(resource.data, resource.size);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

// Filled by the decoding thread, one image per resource; read only once
// the thread is joined.
struct Decoded {
    std::thread decoder;
    std::vector<wxImage> images;

    // Destroying a std::thread that is still joinable ends the program, so the join is needed even
    // when StopDecodingResources was not called.
    ~Decoded()
    {
        if (decoder.joinable())
            decoder.join();
    }
};

Decoded& decoded()
{
    static Decoded instance;
    return instance;
}

wxImage TakeImage(std::size_t index)
{
    Decoded& all = decoded();
    if (all.decoder.joinable())
        all.decoder.join();
    if (index < all.images.size() && all.images[index].IsOk()) {
        wxImage image = all.images[index];
        // Emptying the slot drops the list's reference to the shared pixels; a second request for
        // this index finds no valid image and decodes it again.
        all.images[index] = wxImage();
        return image;
    }
    return DecodeResource(kEmbeddedResources[index]);
}

bool IsNamed(const EmbeddedResource& resource, const wxString& name)
{
    return name.CmpNoCase(resource.name) == 0;
}
}

void StartDecodingResources()
{
    Decoded& all = decoded();
    // A list that is filled blocks a second start even after the thread was joined.
    if (all.decoder.joinable() || !all.images.empty())
        return;
    // Sized before the thread starts, so the thread only assigns to existing slots.
    all.images.resize(kEmbeddedResourceCount);
    all.decoder = std::thread([&all] {
        for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i)
            all.images[i] = DecodeResource(kEmbeddedResources[i]);
    });
}

void StopDecodingResources()
{
    Decoded& all = decoded();
    if (all.decoder.joinable())
        all.decoder.join();
    // With the list empty, later loads fall back to decoding on demand.
    all.images.clear();
}

wxBitmap LoadResourceBitmap(const wxString& name)
{
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        if (IsNamed(kEmbeddedResources[i], name))
            return wxBitmap(TakeImage(i));
    }
    wxLogError(_("Resource \"%s\" not found."), name);
    return wxBitmap();
}

wxIconBundle LoadResourceIcons(const wxString& name)
{
    wxIconBundle bundle;
    const wxString sizedPrefix = name.Lower() + "_";
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& resource = kEmbeddedResources[i];
        const wxString resourceName = wxString(resource.name).Lower();
        wxString size;
        const bool sized = resourceName.StartsWith(sizedPrefix, &size) && size.IsNumber();
        // The plain name counts as well, so "app_icon" would join "app_icon_16" in one bundle.
        if (!sized && !IsNamed(resource, name))
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(TakeImage(i)));
        bundle.AddIcon(icon);
    }
    if (bundle.IsEmpty())
        wxLogError(_("Icon resource \"%s\" not found."), name);
    return bundle;
}
