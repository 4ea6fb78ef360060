#pragma once

namespace qtdisplay {

// Gives the display's own widgets the accessible interfaces that say what a person sees: the tree
// list as a tree, a window in the frame's area by the name the display gives it. Installed once,
// with the application object made; later calls do nothing.
void InstallAccessibleFactory();

}  // namespace qtdisplay
