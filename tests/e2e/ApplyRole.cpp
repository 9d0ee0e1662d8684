// Chooses the button's role as the settings dialog's Apply does, through the program's own settings
// store, for the end-to-end tests while the dialog does not exist yet:
//   apply_role 0|1       0 the ordinary power button, 1 the turbo button
// Run with the same Windows version as the program (the tests set both).
#include <cstring>

#include "app/PowerButtonSetting.h"

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "0") != 0 && std::strcmp(argv[1], "1") != 0)) return 2;
    PowerButtonSetting::Instance().SetButtonAction(argv[1][0] == '1' ? 1 : 0);
    return 0;
}
