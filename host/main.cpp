// Entry point of the Windows host. Start-up, the single-instance rule and the
// main window come with the host's own start-up code; until then the program
// starts and ends at once with success.

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return 0;
}
