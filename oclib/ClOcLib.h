/*
 * ClOcLib.dll: read and change the board's four main overclocking items (FSB frequency, DRAM
 * voltage, CPU core voltage, north-bridge core voltage), save the current settings as a .oc
 * profile, load a profile, and ask whether the energy-saving (Frugal) mode is on.
 *
 * Usable from C (C99 and later) and C++. Link the import library (libClOcLib.dll.a with
 * MinGW), or load ClOcLib.dll and look the functions up by name or by ordinal (the numbers
 * below). Every function returns a 32-bit integer and uses the Windows API calling convention.
 *
 * Values crossing the interface are item indexes, never physical quantities. Index i of an item
 * stands for
 *
 *     value(i) = minNumerator / minDenominator + i * (stepNumerator / stepDenominator)
 *
 * in MHz for the FSB and in volts for the voltages, for i from 0 to indexCount - 1.
 *
 * After a successful set the library tells the board's system-control service; after a
 * successful set or profile load it posts "WM_VELD_BROADCAST_MESSAGE" (wParam 0x2355, lParam 0)
 * to all top-level windows. The notice to the service holds the caller 10 seconds at most
 * (waiting for the service's pipe, sending and reading its answer together); a service that is
 * missing, busy or silent for longer is given up, and the set still returns 1.
 * Calls are expected from one thread at a time.
 *
 * ClOcLib.dll uses the VdAcpi.dll in its own folder, loaded by its full path at the first call,
 * never one that the calling program's folder, the current folder or PATH offer. Without a
 * VdAcpi.dll beside it, loading ClOcLib.dll fails (ERROR_DLL_INIT_FAILED).
 */
#ifndef CLOCLIB_H
#define CLOCLIB_H

#include <stdint.h>

#if defined(_WIN32)
#define CLOCLIB_API __stdcall
#else
#define CLOCLIB_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 52 bytes, little-endian, filled by the query functions. */
typedef struct ClOcItemInfo {
    char name[32];           /* zero-terminated; a longer item name is cut to 31 characters */
    int32_t minNumerator;    /* value of index 0 */
    int32_t minDenominator;
    int32_t stepNumerator;   /* value(1) - value(0); 0 / 1 for an item with one choice */
    int32_t stepDenominator;
    uint32_t indexCount;     /* number of choices */
} ClOcItemInfo;

/* Compile-time size check that C99 and C++ both accept. */
typedef char ClOcItemInfoIs52Bytes[sizeof(ClOcItemInfo) == 52 ? 1 : -1];

/* 1 filled, 0 when the board lacks the item. Ordinals 1 to 4. */
int32_t CLOCLIB_API ClOcQueryFsbFrquencyInfo(ClOcItemInfo* info);
int32_t CLOCLIB_API ClOcQueryDramVoltInfo(ClOcItemInfo* info);
int32_t CLOCLIB_API ClOcQueryVcoreVoltInfo(ClOcItemInfo* info);
int32_t CLOCLIB_API ClOcQueryNbCoreVoltInfo(ClOcItemInfo* info);

/* The index in force: 1 when it was read, else 0. Ordinals 5 to 8. */
int32_t CLOCLIB_API ClOcGetFsbFrquency(uint32_t* index);
int32_t CLOCLIB_API ClOcGetDramVolt(uint32_t* index);
int32_t CLOCLIB_API ClOcGetVcoreVolt(uint32_t* index);
int32_t CLOCLIB_API ClOcGetNbCoreVolt(uint32_t* index);

/* 1 when a new index was written; 0 when the item is missing, the index is already in force or
 * the board refused it. Ordinals 9 to 12. */
int32_t CLOCLIB_API ClOcSetFsbFrquency(uint32_t index);
int32_t CLOCLIB_API ClOcSetDramVolt(uint32_t index);
int32_t CLOCLIB_API ClOcSetVcoreVolt(uint32_t index);
int32_t CLOCLIB_API ClOcSetNbCoreVolt(uint32_t index);

/* Path in the ANSI code page. Both return 1 when done and 0 when they failed (earlier versions
 * returned 1 whatever happened).
 * Saving writes a new file beside the old one and replaces the old one only when the new one is
 * complete: 0 when the current settings cannot be read or the file cannot be written, and an
 * earlier file of that name then stays as it was.
 * Loading applies a profile only when it is whole and made for this board: the "VDOC" header
 * with version 1 or 0, a record count that accounts for every byte of the file, and every record
 * naming a visible overclocking item of the board with an index within its choices. For any
 * other file (or one that cannot be read, or is open for writing elsewhere) it returns 0 and
 * writes nothing. Ordinals 13 and 14. */
int32_t CLOCLIB_API ClOcSaveCurrentOcProfile(const char* path);
int32_t CLOCLIB_API ClOcLoadProfile(const char* path);

/* 1 when the energy-saving mode is on, else 0. Ordinal 15. */
int32_t CLOCLIB_API ClOcIsFrugalMode(void);

#ifdef __cplusplus
}
#endif

#endif /* CLOCLIB_H */
