// One of the suite's sibling programs; which one is fixed when it is built.
#include <exception>
#include <iostream>

#include "suite/siblings/sibling.h"

#ifdef TOBRI_WITH_QT
#include "platform/qt/qt_host.h"
#include "platform/runtime/core/program_main.h"
#include "suite/siblings/sibling_window.h"
#endif

int main(int argc, char** argv) {
  try {
    const siblings::SiblingProgram program{TOBRI_SIBLING_NAME, TOBRI_SIBLING_SUBJECT};
    siblings::ShowLogin show;
#ifdef TOBRI_WITH_QT
    // Only on a desktop that other programs share: the menu's own offscreen or VNC display is not
    // one, and a window there would wait for a person who cannot see it.
    if (qtdisplay::SharedDesktop()) {
      show = [&](const siblings::Login& login) {
        return rt::Main(
            argc, argv,
            [&](int, char**) {
              siblings::ShowSiblingWindow(program, login);
              return 0;
            },
            qtdisplay::HostFactory({}));
      };
    }
#endif
    return siblings::RunSibling(program, argc, argv, std::cout, std::cerr, show);
  } catch (const std::exception& error) {
    std::cerr << TOBRI_SIBLING_NAME << ": " << error.what() << "\n";
    return 1;
  }
}
