# The shipped executable: the same cross-compiler with the win32 thread
# model. The tool starts no thread of its own, and this runtime carries no
# winpthread layer, which keeps the executable within 256 KiB. googletest
# needs the -posix compilers' std::mutex, so tests use mingw-i686.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER   ${toolchain_prefix}-gcc-win32)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-win32)
