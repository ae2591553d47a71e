// Included first in every C++ source of the shipped build (MinSizeRel), which
// compiles the whole program at once. libstdc++ declares its string
// instantiations extern, so a program links the library's prebuilt copies of
// every member together with their exception-unwinding tables. The tool uses
// no exceptions; instantiating only the members it calls, without those
// tables, makes the executable about 30 KB smaller.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
