#pragma once
// Everything the configuration and its undo do to the machine: the registry
// (the stored environment and the undo record), the shell object through
// which variables are written, and the broadcast. The product runs over
// liveSystem(); tests run the very same code over memory and can stop it
// after any write, as a crash or a power cut would.

#include "StoredEnvironment.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

struct RegistryKey {
    HKEY root;
    // KEY_WOW64_64KEY for a key that must not split across the registry
    // views of a 32-bit process on 64-bit Windows; 0 for the process's own.
    REGSAM view;
    std::wstring path;
};

class VariableWriter {
public:
    virtual ~VariableWriter() = default;
    virtual HRESULT write(const std::wstring& name, const std::wstring& value) = 0;
};

class SystemAccess {
public:
    virtual ~SystemAccess() = default;

    // A value as stored: a string with its data, any other type with its
    // type alone. S_OK with `value.present` false when the key or the value
    // is absent.
    virtual HRESULT readValue(const RegistryKey& key, const std::wstring& name, StoredVariable& value) = 0;
    // Sets the value with its type and data, creating the key; deletes it
    // when `value` is not present.
    virtual HRESULT writeValue(const RegistryKey& key, const std::wstring& name, const StoredVariable& value) = 0;
    // The key with everything below it; S_OK when it is absent already.
    virtual HRESULT deleteKey(const RegistryKey& key) = 0;
    // S_OK and no names when the key is absent.
    virtual HRESULT listSubkeys(const RegistryKey& key, std::vector<std::wstring>& names) = 0;

    // How the tool writes variables: through the shell object's collection of
    // one scope, made ready first. Making it ready takes far longer than
    // reading a value, so a caller that reads a variable right before writing
    // it asks for the writer before that read.
    virtual std::unique_ptr<VariableWriter> variableWriter(EnvironmentScope scope) = 0;
    // Reads a variable through the shell object, so that a scope the object
    // cannot read is told apart from an absent variable.
    virtual HRESULT readVariable(EnvironmentScope scope, const std::wstring& name, std::wstring& value) = 0;
    virtual bool shellAvailable() = 0;
    // Returns once a value of the scope's environment key is written, or
    // after `milliseconds`. A program that keeps writing a variable does so
    // at intervals; right after one of its writes is the moment least likely
    // to fall between its next read and write.
    virtual void waitForNextWrite(EnvironmentScope scope, DWORD milliseconds) = 0;

    virtual void broadcastEnvironmentChange() = 0;
};

SystemAccess& liveSystem();

RegistryKey environmentKey(EnvironmentScope scope);

// The variable as stored; absent when it cannot be read.
StoredVariable readStoredVariable(SystemAccess& system, EnvironmentScope scope, const std::wstring& name);
