#include <iostream>

#include "platform/demo/headless_walk.h"

int main() { return demo::WalkHeadless(std::cout); }
