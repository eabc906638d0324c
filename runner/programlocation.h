// Where the running program lives: tarnic and the catalogs are looked for
// relative to it, never relative to the working directory.
#ifndef VESSA_RUN_PROGRAMLOCATION_H
#define VESSA_RUN_PROGRAMLOCATION_H

#include <string>

class ProgramLocation {
public:
    // The folder of the running executable, links followed; "" if unknown.
    static std::string Folder();
    // tarnic beside this program, else the first on PATH; "" when none.
    static std::string FindTarnic();
    // The folder holding <lang>/LC_MESSAGES/vessa-run.mo: the installed
    // locale folder when it exists, else "locale" beside the program, as in
    // the build tree.
    static std::string CatalogFolder();

private:
    static bool IsProgram(const std::string& path);
};

#endif
