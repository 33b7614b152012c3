// The program's entry point: it drives the registered application object.
#include "mfc/c_win_app.h"

int main(int argc, char** argv) {
    return mfc::RunApplication(argc, argv);
}
