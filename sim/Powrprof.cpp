// Test stand-in for the system's Powrprof.dll, whose Wine version lacks the power-scheme value
// functions. It keeps, per default scheme, the AC and DC values of the power button action and
// the active scheme, in the registry under HKEY_LOCAL_MACHINE\Software\VirtualBoard\Power Schemes
// so every process of the Wine prefix sees one machine; a value that is not a number there makes
// that scheme unreadable. Installed into the test prefix only.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kiln/System/Source/PowerSchemeExports.h"
#include "sim/SimHandles.h"

namespace {

// Each known scheme is a subkey of this path under HKEY_LOCAL_MACHINE, named by its GUID text; the
// active scheme is a value of the path itself.
constexpr const char* kRootPath = "Software\\VirtualBoard\\Power Schemes";
// Answered for a scheme that has no stored value yet.
constexpr DWORD kDefaultAction = kSchemeShutDown;
// The only schemes accepted. A write to ALL_POWERSCHEMES_GUID goes to each of these three.
const GUID* const kSchemes[] = {&GUID_MAX_POWER_SAVINGS, &GUID_MIN_POWER_SAVINGS, &GUID_TYPICAL_POWER_SAVINGS};

// Braced, upper-case registry form of 38 characters, which fits the 40-byte buffer with its
// terminator.
std::string GuidText(const GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned long>(g.Data1),
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

// A null scheme matches none and yields false.
bool IsKnownScheme(const GUID* scheme) {
    for (const GUID* known : kSchemes)
        if (scheme && IsEqualGUID(*scheme, *known)) return true;
    return false;
}

// Only the power button action of the button subgroup is stored; every other setting reads and
// writes as not found.
bool IsButtonSetting(const GUID* subGroup, const GUID* setting) {
    return subGroup && setting && IsEqualGUID(*subGroup, GUID_SYSTEM_BUTTON_SUBGROUP) &&
           IsEqualGUID(*setting, GUID_POWERBUTTON_ACTION);
}

// RegCreateKeyExA creates a missing key, so reads create scheme keys too. A failure yields an
// empty OwnedKey.
simfiles::OwnedKey OpenKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return {};
    return simfiles::OwnedKey(key);
}

// A missing value is the default; one of another type stands for a scheme the system cannot read.
DWORD ReadValue(const GUID& scheme, const char* name, DWORD* value) {
    if (!value) return ERROR_INVALID_PARAMETER;
    const simfiles::OwnedKey key = OpenKey(std::string(kRootPath) + "\\" + GuidText(scheme));
    DWORD type = 0, stored = 0, size = sizeof stored;
    // A key that cannot be opened is treated like a missing value, so the default is answered.
    const LONG status = key ? RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size)
                            : LONG(ERROR_FILE_NOT_FOUND);
    if (status == ERROR_FILE_NOT_FOUND) {
        *value = kDefaultAction;
        return ERROR_SUCCESS;
    }
    // Any other failure, such as a value longer than four bytes, and any type other than REG_DWORD
    // stand for an unreadable scheme.
    if (status != ERROR_SUCCESS || type != REG_DWORD) return ERROR_INVALID_DATA;
    *value = stored;
    return ERROR_SUCCESS;
}

// The caller guarantees a non-null scheme. The loop stops at the first failing write, leaving the
// schemes written before it changed.
DWORD WriteValue(const GUID* scheme, const char* name, DWORD value) {
    for (const GUID* target : kSchemes) {
        if (!IsEqualGUID(*scheme, ALL_POWERSCHEMES_GUID) && !IsEqualGUID(*scheme, *target)) continue;
        const simfiles::OwnedKey key = OpenKey(std::string(kRootPath) + "\\" + GuidText(*target));
        if (!key || RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) != ERROR_SUCCESS)
            return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

DWORD Read(const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD* value, const char* name) {
    // Unknown or null schemes fail here, before ReadValue dereferences the scheme.
    if (!IsKnownScheme(scheme) || !IsButtonSetting(subGroup, setting)) return ERROR_FILE_NOT_FOUND;
    return ReadValue(*scheme, name, value);
}

DWORD Write(const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD value, const char* name) {
    // The null test comes first because IsKnownScheme alone does not guard the IsEqualGUID that
    // follows.
    if (!scheme || (!IsKnownScheme(scheme) && !IsEqualGUID(*scheme, ALL_POWERSCHEMES_GUID)) || !IsButtonSetting(subGroup, setting))
        return ERROR_FILE_NOT_FOUND;
    return WriteValue(scheme, name, value);
}

}  // namespace

extern "C" {

// The root key argument is ignored; AC and DC differ only in the value name they store under.
DWORD WINAPI PowerReadACValueIndex(HKEY, const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD* value) {
    return Read(scheme, subGroup, setting, value, "ButtonAC");
}

DWORD WINAPI PowerReadDCValueIndex(HKEY, const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD* value) {
    return Read(scheme, subGroup, setting, value, "ButtonDC");
}

DWORD WINAPI PowerWriteACValueIndex(HKEY, const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD value) {
    return Write(scheme, subGroup, setting, value, "ButtonAC");
}

DWORD WINAPI PowerWriteDCValueIndex(HKEY, const GUID* scheme, const GUID* subGroup, const GUID* setting, DWORD value) {
    return Write(scheme, subGroup, setting, value, "ButtonDC");
}

// The balanced scheme until another is set.
DWORD WINAPI PowerGetActiveScheme(HKEY, GUID** active) {
    if (!active) return ERROR_INVALID_PARAMETER;
    *active = static_cast<GUID*>(LocalAlloc(LPTR, sizeof(GUID)));
    if (!*active) return ERROR_NOT_ENOUGH_MEMORY;
    **active = GUID_TYPICAL_POWER_SAVINGS;
    const simfiles::OwnedKey key = OpenKey(kRootPath);
    DWORD type = 0, size = sizeof(GUID);
    GUID stored = {};
    // The stored GUID replaces the default only when it is binary and exactly one GUID long, and
    // it is not checked against the known schemes. The call succeeds either way once the memory
    // exists.
    if (key && RegQueryValueExA(key.get(), "Active", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size == sizeof(GUID))
        **active = stored;
    return ERROR_SUCCESS;
}

DWORD WINAPI PowerSetActiveScheme(HKEY, const GUID* scheme) {
    // Only the three known schemes can be made active; the GUID is stored as its raw 16 bytes.
    if (!IsKnownScheme(scheme)) return ERROR_FILE_NOT_FOUND;
    const simfiles::OwnedKey key = OpenKey(kRootPath);
    if (!key || RegSetValueExA(key.get(), "Active", 0, REG_BINARY, reinterpret_cast<const BYTE*>(scheme), sizeof(GUID)) != ERROR_SUCCESS)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

// Back to the defaults: every scheme shuts down, the balanced scheme is active.
DWORD WINAPI PowerRestoreDefaultPowerSchemes() {
    // The scheme subkeys go first, since RegDeleteKeyA does not remove a key that still has
    // subkeys; their results are ignored.
    for (const GUID* scheme : kSchemes) RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kRootPath) + "\\" + GuidText(*scheme)).c_str());
    const LONG status = RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRootPath);
    // A root that is already gone counts as restored.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : DWORD(status);
}

// These exports answer ERROR_CALL_NOT_IMPLEMENTED without touching their arguments.
DWORD WINAPI PowerDuplicateScheme(HKEY, const GUID*, GUID**) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerReadFriendlyName(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, DWORD*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerWriteFriendlyName(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerRestoreIndividualDefaultPowerScheme(const GUID*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerDeleteScheme(HKEY, const GUID*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerReadDescription(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, DWORD*) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerWriteDescription(HKEY, const GUID*, const GUID*, const GUID*, UCHAR*, DWORD) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerImportPowerScheme(HKEY, LPCWSTR, GUID**) { return ERROR_CALL_NOT_IMPLEMENTED; }
DWORD WINAPI PowerEnumerate(HKEY, const GUID*, const GUID*, DWORD, ULONG, UCHAR*, DWORD*) { return ERROR_CALL_NOT_IMPLEMENTED; }

}  // extern "C"
