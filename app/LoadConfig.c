/* The image's load configuration, for Windows 10 1607 and later: every DLL
 * the loader brings in for the executable's imports is searched for in
 * System32 only, before any of the executable's code runs. The entry
 * point's SetDefaultDllDirectories call covers only what comes after it.
 *
 * GNU ld does not point the load-configuration directory at this structure;
 * cmake/set_load_configuration.py does that after linking. The structure
 * ends before the safe-exception-handler fields: an image that declared
 * them with an empty table would have every exception handler refused, and
 * without them Windows treats its exception handling as it did before. */

#include <windows.h>

#include <stddef.h>

const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    .Size = offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerTable),
    /* DependentLoadFlags; mingw-w64's header still calls the word Reserved1. */
    .Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32,
};
