/*
 * Example client of ClOcLib.dll, built on the SDK alone (ClOcLib.h and the import library):
 *
 *   ClOcExample list                 the four items: index in force, range and step in MHz or V
 *   ClOcExample get ITEM             the index in force and its value
 *   ClOcExample set ITEM INDEX       writes a new index
 *   ClOcExample save FILE            saves the current settings as a .oc profile
 *   ClOcExample load FILE            loads a .oc profile
 *   ClOcExample frugal               whether the energy-saving mode is on
 *
 * ITEM is fsb, dram, vcore or nb. Exit codes: 0 done, 1 bad arguments, 2 the board lacks the
 * item or it cannot be read, 3 the board refused the new index, 4 the profile could not be saved,
 * or the file is not a profile of this board and nothing was loaded.
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ClOcLib.h"

enum { kDone = 0, kBadArguments = 1, kMissingItem = 2, kRefused = 3, kFileError = 4 };

typedef struct Item {
    const char* key;
    const char* unit;
    int32_t(CLOCLIB_API* query)(ClOcItemInfo*);
    int32_t(CLOCLIB_API* get)(uint32_t*);
    int32_t(CLOCLIB_API* set)(uint32_t);
} Item;

static const Item kItems[] = {
    {"fsb", "MHz", ClOcQueryFsbFrquencyInfo, ClOcGetFsbFrquency, ClOcSetFsbFrquency},
    {"dram", "V", ClOcQueryDramVoltInfo, ClOcGetDramVolt, ClOcSetDramVolt},
    {"vcore", "V", ClOcQueryVcoreVoltInfo, ClOcGetVcoreVolt, ClOcSetVcoreVolt},
    {"nb", "V", ClOcQueryNbCoreVoltInfo, ClOcGetNbCoreVolt, ClOcSetNbCoreVolt},
};
enum { kItemCount = sizeof kItems / sizeof kItems[0] };

static int Usage(void) {
    fputs("usage: ClOcExample list | get ITEM | set ITEM INDEX | save FILE | load FILE | frugal\n"
          "       ITEM: fsb, dram, vcore or nb\n",
          stderr);
    return kBadArguments;
}

static const Item* FindItem(const char* key) {
    for (int i = 0; i < kItemCount; ++i)
        if (strcmp(kItems[i].key, key) == 0) return &kItems[i];
    fprintf(stderr, "unknown item \"%s\": use fsb, dram, vcore or nb\n", key);
    return NULL;
}

static int ParseIndex(const char* text, uint32_t* index) {
    char* end = NULL;
    errno = 0;
    const unsigned long value = strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFul) return 0;
    *index = (uint32_t)value;
    return 1;
}

/* The physical value of an index, by the formula of the header. */
static double IndexValue(const ClOcItemInfo* info, uint32_t index) {
    return (double)info->minNumerator / info->minDenominator + index * ((double)info->stepNumerator / info->stepDenominator);
}

/* As many decimals as the larger denominator (a power of ten) calls for. */
static int Decimals(const ClOcItemInfo* info) {
    int32_t denominator = info->minDenominator > info->stepDenominator ? info->minDenominator : info->stepDenominator;
    int decimals = 0;
    for (; denominator >= 10; denominator /= 10) ++decimals;
    return decimals;
}

static int Query(const Item* item, ClOcItemInfo* info) {
    if (item->query(info)) return 1;
    fprintf(stderr, "the board has no %s item\n", item->key);
    return 0;
}

static int ReadIndex(const Item* item, const ClOcItemInfo* info, uint32_t* index) {
    if (item->get(index)) return 1;
    fprintf(stderr, "%s: the index in force cannot be read\n", info->name);
    return 0;
}

static int List(void) {
    printf("%-6s %-18s %6s  %-11s  %-20s  %-10s %7s\n", "item", "name", "index", "value", "range", "step", "choices");
    int result = kDone;
    for (int i = 0; i < kItemCount; ++i) {
        const Item* item = &kItems[i];
        ClOcItemInfo info;
        uint32_t index = 0;
        if (!Query(item, &info) || !ReadIndex(item, &info, &index)) {
            result = kMissingItem;
            continue;
        }
        const int d = Decimals(&info);
        const char* unit = item->unit;
        const uint32_t last = info.indexCount > 0 ? info.indexCount - 1 : 0;
        char value[24], range[40], step[24];
        snprintf(value, sizeof value, "%.*f %s", d, IndexValue(&info, index), unit);
        snprintf(range, sizeof range, "%.*f - %.*f %s", d, IndexValue(&info, 0), d, IndexValue(&info, last), unit);
        snprintf(step, sizeof step, "%.*f %s", d, IndexValue(&info, 1) - IndexValue(&info, 0), unit);
        printf("%-6s %-18s %6lu  %-11s  %-20s  %-10s %7lu\n", item->key, info.name, (unsigned long)index, value, range, step,
               (unsigned long)info.indexCount);
    }
    return result;
}

static int Get(const Item* item) {
    ClOcItemInfo info;
    uint32_t index = 0;
    if (!Query(item, &info) || !ReadIndex(item, &info, &index)) return kMissingItem;
    printf("%s: index %lu, %.*f %s\n", info.name, (unsigned long)index, Decimals(&info), IndexValue(&info, index), item->unit);
    return kDone;
}

static int Set(const Item* item, const char* indexText) {
    ClOcItemInfo info;
    uint32_t index = 0;
    if (!ParseIndex(indexText, &index)) {
        fprintf(stderr, "\"%s\" is not an index\n", indexText);
        return kBadArguments;
    }
    if (!Query(item, &info)) return kMissingItem;
    if (index >= info.indexCount) {
        fprintf(stderr, "%s: index %lu is out of range 0 to %lu\n", info.name, (unsigned long)index,
                (unsigned long)(info.indexCount - 1));
        return kBadArguments;
    }
    const int d = Decimals(&info);
    if (item->set(index)) {
        printf("%s: set to index %lu, %.*f %s\n", info.name, (unsigned long)index, d, IndexValue(&info, index), item->unit);
        return kDone;
    }
    uint32_t current = 0;
    if (!ReadIndex(item, &info, &current)) return kMissingItem;
    if (current == index) {
        printf("%s: index %lu, %.*f %s, is already in force\n", info.name, (unsigned long)index, d, IndexValue(&info, index), item->unit);
        return kDone;
    }
    fprintf(stderr, "%s: the board refused index %lu\n", info.name, (unsigned long)index);
    return kRefused;
}

static int Save(const char* path) {
    if (!ClOcSaveCurrentOcProfile(path)) {
        fprintf(stderr, "%s: the current settings could not be saved\n", path);
        return kFileError;
    }
    printf("saved the current settings to %s\n", path);
    return kDone;
}

static int Load(const char* path) {
    if (!ClOcLoadProfile(path)) {
        fprintf(stderr, "%s: not a profile of this board, nothing was loaded\n", path);
        return kFileError;
    }
    printf("loaded %s\n", path);
    return kDone;
}

static int Frugal(void) {
    printf("Frugal mode: %s\n", ClOcIsFrugalMode() ? "on" : "off");
    return kDone;
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "list") == 0) return List();
    if (argc == 2 && strcmp(argv[1], "frugal") == 0) return Frugal();
    if (argc == 3 && strcmp(argv[1], "save") == 0) return Save(argv[2]);
    if (argc == 3 && strcmp(argv[1], "load") == 0) return Load(argv[2]);
    if ((argc == 3 && strcmp(argv[1], "get") == 0) || (argc == 4 && strcmp(argv[1], "set") == 0)) {
        const Item* item = FindItem(argv[2]);
        if (!item) return kBadArguments;
        return argc == 3 ? Get(item) : Set(item, argv[3]);
    }
    return Usage();
}
