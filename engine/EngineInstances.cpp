/*
 * Creates engine instances, and on the first call compares the loaded libraries before and after
 * creation to pin the newcomers in the process.
 */
#include "EngineInstances.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <set>
#include <string>

namespace
{
    std::set<std::string> loadedLibraries()
    {
        std::set<std::string> names;

        dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data)
                         {
                             // An empty name, as glibc gives the main program, names no library
                             // that could be pinned.
                             if (info->dlpi_name != nullptr && info->dlpi_name[0] != 0)
                                 static_cast<std::set<std::string>*> (data)->insert (info->dlpi_name);

                             return 0;
                         },
                         &names);

        return names;
    }

    /** Marks a library that is already loaded as never to be unloaded; loads nothing. */
    void keepLoaded (const std::string& name)
    {
        dlopen (name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

CSOUND* createEngineInstance()
{
    static std::once_flag once;
    CSOUND* engine = nullptr;

    std::call_once (once, [&engine]
    {
        const auto before = loadedLibraries();
        engine = csoundCreate (nullptr);

        for (const auto& name : loadedLibraries())
            if (before.count (name) == 0)
                keepLoaded (name);
    });

    // Null means that another call ran the block or that its csoundCreate failed; in the second
    // case creation is tried once more.
    return engine != nullptr ? engine : csoundCreate (nullptr);
}
