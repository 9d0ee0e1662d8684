#pragma once
// The board maker's ACPI interface DLL, linked by ordinal (the number beside each function).
// Packages are opaque blocks in caller buffers of 4096 bytes; BOOL results count on bit 0 only.
#include <cstdint>

#ifdef _WIN32
#define VDACPI_API __stdcall
#else
#define VDACPI_API
#endif

extern "C" {
int32_t VDACPI_API AcpiInitialize(void);                                                           // 1
int32_t VDACPI_API AcpiSetItemValue(uint32_t id, uint32_t value, uint32_t mode);                   // 2
int32_t VDACPI_API AcpiGetItemValue(uint32_t id, uint32_t* value);                                 // 3
int32_t VDACPI_API AcpiGetGroupInfo(uint32_t group, void* buffer, uint32_t* size);                 // 5
const void* VDACPI_API AcpiFirstElement(const void* package);                                      // 6
uint32_t VDACPI_API AcpiElementCount(const void* package);                                         // 7
const void* VDACPI_API AcpiElementData(const void* element);                                       // 9
const void* VDACPI_API AcpiNextElement(const void* element);                                       // 10
int32_t VDACPI_API AcpiGetItemInfo(const void* groupElementData, void* buffer, uint32_t* size);    // 11
int32_t VDACPI_API AcpiGetChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t* size);  // 13
}

// Write modes of AcpiSetItemValue.
constexpr uint32_t kAcpiModeSelector = 1;
constexpr uint32_t kAcpiModeItem = 2;
