/* Linked into the shipped executable only (MinSizeRel). MinGW's libuuid
   keeps thousands of interface and folder identifiers in one section of one
   object, so naming one of them links all of them, about 41 KB. Here the
   headers the product uses define every identifier they declare, each in a
   section of its own that the link drops when nothing names it. */

#define INITGUID
#include <windows.h>
#include <commctrl.h>
#include <knownfolders.h>
#include <ole2.h>
#include <oleauto.h>
#include <shlobj.h>
