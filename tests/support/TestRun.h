#pragma once
// Runs the test binary's tests with a reset of the shared state before and
// after each one, so that no test sees what another left behind, whatever
// the order (--gtest_shuffle).

#include <gtest/gtest.h>

namespace test_support {

class ResetAroundEachTest final : public ::testing::EmptyTestEventListener {
 public:
  explicit ResetAroundEachTest(void (*reset)()) : reset_(reset) {}
  // Before the fixture is made and after it is gone.
  void OnTestStart(const ::testing::TestInfo&) override { reset_(); }
  void OnTestEnd(const ::testing::TestInfo&) override { reset_(); }

 private:
  void (*reset_)();
};

inline int RunTests(int& argc, char** argv, void (*reset)()) {
  ::testing::InitGoogleTest(&argc, argv);
  if (reset)
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest(reset));
  return RUN_ALL_TESTS();
}

}  // namespace test_support
