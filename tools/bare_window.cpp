// A program of ours that shows one empty window and does nothing else: the floor of the
// start-up benchmark, what starting any program on this framework costs before its own work.
// Tests start it as another program's window; when its window cannot be made it writes why on
// its error output, with how full the Wine session's table of USER handles was at that moment
// (a table full for a while refuses a window without an error of its own), and ends with 2.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"

namespace {

// How many more USER handles the session gives out, counted up to `bound` and given back at
// once: 0 says its table is full. The bound keeps a table with room from being filled under
// the session's other programs.
int FreeUserHandles(int bound) {
  std::vector<HMENU> taken;
  while (static_cast<int>(taken.size()) < bound) {
    HMENU menu = CreatePopupMenu();
    if (!menu) break;
    taken.push_back(menu);
  }
  for (HMENU menu : taken) DestroyMenu(menu);
  return static_cast<int>(taken.size());
}

int ReportNoWindow(const char* why) {
  constexpr int kBound = 256;
  const int free = FreeUserHandles(kBound);
  std::fprintf(stderr, "efir_bare_window: %s; free USER handles in the session: %d%s\n", why, free,
               free == kBound ? " or more" : "");
  return 2;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application.Initialize();
    TForm* window = nullptr;
    Application.CreateForm(window);
    window->SetCaption("bare window");
    window->SetBounds(300, 150, 514, 391);
    window->Show();
  } catch (const std::exception& e) {
    return ReportNoWindow(e.what());
  }
  Application.Run();
  return 0;
}
