#include "loadedprogram.h"

#include "translation.h"

int LoadedProgram::Line(unsigned address) const
{
    return store.IsPresent(address) ? store.At(address).firstLine : 0;
}

std::string LoadedProgram::Where(unsigned address) const
{
    const int line = Line(address);
    if (line <= 0)
        return "";
    if (!sourceName.empty())
        return sourceName + ":" + std::to_string(line);
    return Format(_("line %d"), line);
}
