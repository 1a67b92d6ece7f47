#pragma once
// The test programs' entry: a QApplication on the named platform, then
// GoogleTest, every case starting from the program's state as a fresh run
// has it.

namespace tv::test {

/// Runs the program's tests; `platform` as QT_QPA_PLATFORM takes it
/// ("offscreen", or "offscreen:configfile=..." for a screen of another size).
int RunTests(int argc, char **argv, const char *platform = "offscreen");

}  // namespace tv::test
