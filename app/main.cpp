// roadhaul: the windowed game and the headless runner share this entry point.
#include <cstdio>

int main() {
  std::puts("roadhaul");
  return 0;
}
