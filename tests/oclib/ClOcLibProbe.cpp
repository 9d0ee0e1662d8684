// A caller of ClOcLib.dll that links nothing of the board: it loads the library from the path it
// is given and reads the DRAM voltage index. Exit code: 100 + the index; 1 the library did not
// load; 2 it lacks the export; 3 the index could not be read.
#include <windows.h>

#include <cstdint>

int main(int argc, char** argv) {
    if (argc != 2) return 4;
    const HMODULE library = LoadLibraryA(argv[1]);
    if (library == nullptr) return 1;
    using GetDramVolt = int32_t(WINAPI*)(uint32_t*);
    const auto get = reinterpret_cast<GetDramVolt>(reinterpret_cast<void*>(GetProcAddress(library, "ClOcGetDramVolt")));
    if (get == nullptr) return 2;
    uint32_t index = 0;
    return get(&index) == 1 ? 100 + int(index) : 3;
}
