#include "acquisition/ProcessLookup.h"

#include <gtest/gtest.h>

#include "acquisition/ChildProcess.h"

namespace {

TEST(ProcessLookupTest, FindsARunningProgramByItsFileName) {
  ChildProcess child("QbLookupProbe.exe");
  ASSERT_TRUE(child.running());
  EXPECT_TRUE(ProcessRunning("QbLookupProbe.exe"));
  EXPECT_EQ(FindProcessId("QbLookupProbe.exe"), child.pid());
}

// A name of its own: the lookup searches the whole machine, where the case above may run beside it.
TEST(ProcessLookupTest, NamesCompareWithoutCaseUnlessAsked) {
  ChildProcess child("QbCaseProbe.exe");
  EXPECT_TRUE(ProcessRunning("qbcaseprobe.EXE"));
  EXPECT_EQ(FindProcessId("QBCASEPROBE.exe"), child.pid());
  EXPECT_FALSE(ProcessRunning("qbcaseprobe.EXE", true));
  EXPECT_EQ(FindProcessId("QBCASEPROBE.exe", true), -1);
  EXPECT_TRUE(ProcessRunning("QbCaseProbe.exe", true));
}

TEST(ProcessLookupTest, AbsentProgramIsNotFound) {
  EXPECT_FALSE(ProcessRunning("QbNoSuchProgram.exe"));
  EXPECT_EQ(FindProcessId("QbNoSuchProgram.exe"), -1);
}

}  // namespace
