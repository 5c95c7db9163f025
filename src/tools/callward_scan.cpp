// callward-scan DATA_FOLDER [--repair]: checks every table of a data folder. Placeholder until
// the checks land.
#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [--repair]\n", argv[0]);
    return 2;
  }
  return 0;
}
