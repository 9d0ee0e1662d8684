#pragma once
// The board maker's ACPI interface DLL, reached by ordinal (the numbers below, as VdAcpi.def
// beside this header exports them; vdacpi_release_ordinals checks both agree). Packages are opaque blocks in caller buffers of
// 4096 bytes; BOOL results count on bit 0 only. Declared here, beneath the item model that wraps
// the DLL: every user of it lies above, and the virtual board's stand-in only plays it.
#include <cstdint>

#ifdef _WIN32
#define VDACPI_API __stdcall
#else
#define VDACPI_API
#endif

extern "C" {
int32_t VDACPI_API AcpiInitialize(void);
int32_t VDACPI_API AcpiSetItemValue(uint32_t id, uint32_t value, uint32_t mode);
int32_t VDACPI_API AcpiGetItemValue(uint32_t id, uint32_t* value);
int32_t VDACPI_API AcpiGetGroupInfo(uint32_t group, void* buffer, uint32_t* size);
const void* VDACPI_API AcpiFirstElement(const void* package);
uint32_t VDACPI_API AcpiElementCount(const void* package);
const void* VDACPI_API AcpiElementData(const void* element);
const void* VDACPI_API AcpiNextElement(const void* element);
int32_t VDACPI_API AcpiGetItemInfo(const void* groupElementData, void* buffer, uint32_t* size);
int32_t VDACPI_API AcpiGetChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t* size);
}

// The ordinal of each export; the DLL exports no names that the programs use.
enum VdAcpiOrdinal : uint16_t {
    kOrdinalAcpiInitialize = 1,
    kOrdinalAcpiSetItemValue = 2,
    kOrdinalAcpiGetItemValue = 3,
    kOrdinalAcpiGetGroupInfo = 5,
    kOrdinalAcpiFirstElement = 6,
    kOrdinalAcpiElementCount = 7,
    kOrdinalAcpiElementData = 9,
    kOrdinalAcpiNextElement = 10,
    kOrdinalAcpiGetItemInfo = 11,
    kOrdinalAcpiGetChoiceItems = 13,
};

// Write modes of AcpiSetItemValue.
constexpr uint32_t kAcpiModeSelector = 1;
constexpr uint32_t kAcpiModeItem = 2;
