// The ACPI interface functions, which the item model calls, defined here for ClOcLib.dll alone:
// each forwards to the ordinal of the VdAcpi.dll beside the library, or fails as the DLL's own
// function fails when that copy cannot be loaded.
#include "oclib/VdAcpiBinding.h"

#include <string>

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "kiln/veld/Source/VdAcpiExports.h"

namespace {

HMODULE g_self = nullptr;

std::string VdAcpiPath() { return GetModuleFolder(g_self) + "VdAcpi.dll"; }

template <typename Fn>
void Resolve(HMODULE module, VdAcpiOrdinal ordinal, Fn& fn) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

// Kept until the process ends, as the item set is: freeing it at detach would run under the
// loader lock.
struct VdAcpiFunctions {
    VdAcpiFunctions() {
        const HMODULE module = LoadLibraryAt(VdAcpiPath()).release();
        if (module == nullptr) return;
        Resolve(module, kOrdinalAcpiInitialize, initialize);
        Resolve(module, kOrdinalAcpiSetItemValue, setItemValue);
        Resolve(module, kOrdinalAcpiGetItemValue, getItemValue);
        Resolve(module, kOrdinalAcpiGetGroupInfo, getGroupInfo);
        Resolve(module, kOrdinalAcpiFirstElement, firstElement);
        Resolve(module, kOrdinalAcpiElementCount, elementCount);
        Resolve(module, kOrdinalAcpiElementData, elementData);
        Resolve(module, kOrdinalAcpiNextElement, nextElement);
        Resolve(module, kOrdinalAcpiGetItemInfo, getItemInfo);
        Resolve(module, kOrdinalAcpiGetChoiceItems, getChoiceItems);
    }

    decltype(&AcpiInitialize) initialize = nullptr;
    decltype(&AcpiSetItemValue) setItemValue = nullptr;
    decltype(&AcpiGetItemValue) getItemValue = nullptr;
    decltype(&AcpiGetGroupInfo) getGroupInfo = nullptr;
    decltype(&AcpiFirstElement) firstElement = nullptr;
    decltype(&AcpiElementCount) elementCount = nullptr;
    decltype(&AcpiElementData) elementData = nullptr;
    decltype(&AcpiNextElement) nextElement = nullptr;
    decltype(&AcpiGetItemInfo) getItemInfo = nullptr;
    decltype(&AcpiGetChoiceItems) getChoiceItems = nullptr;
};

// Calls come from one thread at a time, as the library's callers are told.
const VdAcpiFunctions& Acpi() {
    static const VdAcpiFunctions* const functions = new VdAcpiFunctions;
    return *functions;
}

}  // namespace

bool BindVdAcpiBeside(HMODULE self) {
    g_self = self;
    const DWORD attributes = GetFileAttributesA(VdAcpiPath().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

extern "C" {

int32_t VDACPI_API AcpiInitialize(void) {
    const auto fn = Acpi().initialize;
    return fn ? fn() : 0;
}

int32_t VDACPI_API AcpiSetItemValue(uint32_t id, uint32_t value, uint32_t mode) {
    const auto fn = Acpi().setItemValue;
    return fn ? fn(id, value, mode) : 0;
}

int32_t VDACPI_API AcpiGetItemValue(uint32_t id, uint32_t* value) {
    const auto fn = Acpi().getItemValue;
    return fn ? fn(id, value) : 0;
}

int32_t VDACPI_API AcpiGetGroupInfo(uint32_t group, void* buffer, uint32_t* size) {
    const auto fn = Acpi().getGroupInfo;
    return fn ? fn(group, buffer, size) : 0;
}

const void* VDACPI_API AcpiFirstElement(const void* package) {
    const auto fn = Acpi().firstElement;
    return fn ? fn(package) : nullptr;
}

uint32_t VDACPI_API AcpiElementCount(const void* package) {
    const auto fn = Acpi().elementCount;
    return fn ? fn(package) : 0;
}

const void* VDACPI_API AcpiElementData(const void* element) {
    const auto fn = Acpi().elementData;
    return fn ? fn(element) : nullptr;
}

const void* VDACPI_API AcpiNextElement(const void* element) {
    const auto fn = Acpi().nextElement;
    return fn ? fn(element) : nullptr;
}

int32_t VDACPI_API AcpiGetItemInfo(const void* groupElementData, void* buffer, uint32_t* size) {
    const auto fn = Acpi().getItemInfo;
    return fn ? fn(groupElementData, buffer, size) : 0;
}

int32_t VDACPI_API AcpiGetChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t* size) {
    const auto fn = Acpi().getChoiceItems;
    return fn ? fn(id, choice, buffer, size) : 0;
}

}  // extern "C"
