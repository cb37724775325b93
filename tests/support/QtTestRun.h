#pragma once
// The run of a test binary that needs Qt: no display, no sound device and no
// access to the user's own settings.

namespace test_support {

int RunQtTests(int argc, char** argv, void (*reset)());

}  // namespace test_support
