// KvReg: the settings store (the registry's stand-in), "settings.ini" in the user folder.
#pragma once

#include "tessel/kv_string.h"
#include "win32/windows_types.h"

class KvReg {
public:
    // The application's key; a sub-key S of key K is "K\S".
    explicit KvReg(const char* key = "Hoverfare II");
    virtual ~KvReg();
    KvReg(const KvReg&) = default;
    KvReg& operator=(const KvReg&) = default;

    // Reads a bool (any DWORD: != 0 is true). When absent writes def and answers it.
    // Answers whether the value was present.
    bool GetPut(const char* name, bool& value, bool def);
    // Write through at once; false when the file could not be written (the value still
    // holds for the run). Bools are stored as the DWORD 0 or 1.
    bool Put(const char* name, bool value);
    bool Put(const char* name, const char* text);
    bool PutDword(const char* name, DWORD value);
    // A text where a number is expected, or the reverse, reads as absent.
    DWORD GetDword(const char* name, DWORD def) const;
    bool GetString(const char* name, CString& out) const;

    const KvString& KeyName() const { return m_key; }

private:
    KvString m_key;
};

// A read-only view of a key or one of its sub-keys.
class KvConstReg {
public:
    KvConstReg(const KvReg& key, const char* subKey = "");
    ~KvConstReg() { Close(); }

    bool Get(const char* name, DWORD& value) const;
    bool Get(const char* name, bool& value) const;
    bool Get(const char* name, CString& value) const;
    void Close() { m_open = false; }

private:
    KvString m_key;
    bool m_open = true;
};

namespace tesseltest {
// Forgets the settings read so far; the next use reads the file again from the user folder
// (HOVERFARE_CONFIG_DIR as it is then).
void ResetSettings();
} // namespace tesseltest
