// Test entry of every test program: an offscreen screen (tests/support/testrun.h).
#include "tests/support/testrun.h"

int main(int argc, char **argv) { return tv::test::RunTests(argc, argv); }
