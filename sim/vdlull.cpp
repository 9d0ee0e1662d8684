// The system's power options on the virtual board: shows and changes what the Lull.dll stand-in
// reports (its state file, found as the DLL finds it from this tool's folder).
//
//   vdlull show
//   vdlull set support|level|failget N
//   vdlull set button ACTION EVENTCODE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sim/LullState.h"
#include "sim/SimFiles.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vdlull show | set support|level|failget N | set button ACTION EVENTCODE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool show = argc == 2 && std::strcmp(argv[1], "show") == 0;
    const bool set = (argc == 4 || argc == 5) && std::strcmp(argv[1], "set") == 0;
    if (!show && !set) return Usage();
    simfiles::NamedLock lock("VdLullState");
    const std::string path = simfiles::BoardStatePath(nullptr) + ".lull";
    vlull::LullState state;
    std::string text;
    if (simfiles::ReadWholeFile(path, text)) vlull::DecodeState(text, state);
    if (set) {
        if (!vlull::SetField(state, argv[2], argv[3], argc == 5 ? argv[4] : "")) return Usage();
        if (!simfiles::ReplaceFile(path, vlull::EncodeState(state))) {
            std::fprintf(stderr, "vdlull: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::fputs(vlull::EncodeState(state).c_str(), stdout);
    return 0;
}
