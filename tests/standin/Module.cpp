// The DLL's entry points: the class factory for the stand-in's CLSID, the
// unload check, and (un)registration under the ProgID "WScript.Shell".

#include "tests/standin/ClassFactory.h"
#include "tests/standin/Registration.h"
#include "tests/standin/StandInClsid.h"
#include "tests/standin/Switches.h"
#include "Unique.h"

#include <new>

namespace standin {
namespace {

// This is set once at DLL_PROCESS_ATTACH and handed to registerServer by DllRegisterServer.
HMODULE thisModule = nullptr;
// Both counters change only through Interlocked calls, and DllCanUnloadNow allows unloading only
// while both are zero.
LONG liveObjects = 0;
LONG serverLocks = 0;

}  // namespace

void objectCreated()
{
    InterlockedIncrement(&liveObjects);
}

void objectDestroyed()
{
    InterlockedDecrement(&liveObjects);
}

void lockServer(bool lock)
{
    if (lock)
        InterlockedIncrement(&serverLocks);
    else
        InterlockedDecrement(&serverLocks);
}

}  // namespace standin

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        standin::thisModule = instance;
        // The DLL needs no per-thread attach or detach notifications, so they are turned off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    // *object is cleared before any failure can be returned, so a failing call never leaves a
    // stale pointer.
    if (!object) return E_POINTER;
    *object = nullptr;
    // As if the class were not registered at all.
    if (clsid != standin::shellStandInClsid || standin::switchOn(standin::unavailable))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The nothrow new yields null on allocation failure, and that is reported as E_OUTOFMEMORY
    // instead of throwing.
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::attach(new (std::nothrow) standin::ClassFactory());
    if (!factory) return E_OUTOFMEMORY;
    // An iid the factory does not support comes back as QueryInterface's failure.
    return factory->QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return standin::liveObjects == 0 && standin::serverLocks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return standin::registerServer(standin::thisModule);
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return standin::unregisterServer();
}
