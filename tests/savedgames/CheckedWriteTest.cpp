// Every step of a save's checked write failing for real, through the window:
// the new file cannot be made (a folder closed to the user), written (a
// file-size limit), forced to the disk (fsync failing with EIO) or closed
// (close failing with EIO), both through a preloaded library, or put in
// place (a sticky folder refusing to replace another user's file). Each
// reports the step's error in the "could not be saved" message, keeps the
// earlier file byte for byte and leaves nothing else in the folder.
//
// Each save runs in a child, a fresh run of this program: the library is
// preloaded at its start, and a limit or a user switched stays with it.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FileTraps.h"
#include "WindowFixture.h"

namespace savedgames_test {
namespace {

// An ordinary user: the tests run as root, whom no permission stops.
constexpr uid_t Nobody = 65534;

struct FailingStep {
  const char* name;
  int error;
  mode_t folderMode;
  const char* faultCall;  // the call the preloaded library fails, or null
  bool asNobody;          // the save runs as an ordinary user
  rlim_t fileSizeLimit;   // RLIM_INFINITY: none
};

void PrintTo(const FailingStep& step, std::ostream* out) { *out << step.name; }

// The earlier file is the other user's (root's) and anyone may write it.
const FailingStep Steps[] = {
    {"MakingTheNewFile", EACCES, 0755, nullptr, true, RLIM_INFINITY},
    {"WritingIt", EFBIG, 0700, nullptr, false, 300},
    {"ForcingItToTheDisk", EIO, 0700, "fsync", false, RLIM_INFINITY},
    {"ClosingIt", EIO, 0700, "close", false, RLIM_INFINITY},
    {"PuttingItInPlace", EPERM, 01777, nullptr, true, RLIM_INFINITY},
};

class CheckedWriteDeathTest : public WindowTest, public testing::WithParamInterface<FailingStep> {
 protected:
  void Save(const QString& path) {
    chosenFile = path;
    window->btnSave_Click();
  }
  void TearDown() override {
    for (const char* name : {"LD_PRELOAD", "VR_FAULT_CALL", "VR_FAULT_PATH"}) unsetenv(name);
    if (asanOptions.isNull())
      unsetenv("ASAN_OPTIONS");
    else
      setenv("ASAN_OPTIONS", asanOptions.constData(), 1);
    WindowTest::TearDown();
  }
  const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
};

TEST_P(CheckedWriteDeathTest, AFailingStepIsReportedAndLeavesOnlyTheEarlierFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FailingStep& step = GetParam();
  if (step.asNobody && geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // A folder the child, a fresh run of this program, finds too; an ordinary
  // user may pass through the folders above it.
  const QString base = qEnvironmentVariable("VR_TEST_FOLDER");
  ASSERT_EQ(chmod(QFile::encodeName(base), 0711), 0);
  QDir folder(base + "/checked-write-" + step.name);
  folder.removeRecursively();
  ASSERT_TRUE(folder.mkpath("."));
  const QString path = folder.filePath("g.sav");
  const QByteArray earlier(5 * SavedGameFile::RecordSize, 'E');
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(earlier), earlier.size());
  }
  ASSERT_EQ(chmod(QFile::encodeName(path), 0666), 0);
  ASSERT_EQ(chmod(QFile::encodeName(folder.path()), step.folderMode), 0);
  Click(3, 4);
  Click(3, 5);
  Click(3, 6);  // four records, 512 bytes
  ASSERT_EQ(modAI::HistoryLast, 4);

  if (step.faultCall != nullptr) {
    setenv("LD_PRELOAD", VR_CALL_FAULTS, 1);
    setenv("VR_FAULT_CALL", step.faultCall, 1);
    setenv("VR_FAULT_PATH", QFile::encodeName(path + ".").constData(), 1);
    // The library is loaded ahead of the sanitizers' run-time.
    setenv("ASAN_OPTIONS", (asanOptions + ":verify_asan_link_order=0").constData(), 1);
  }
  const std::string reason = std::string(std::strerror(step.error)) + "\\.";
  EXPECT_EXIT(
      {
        dir.remove();  // the child's own, which no one else removes
        if (step.asNobody && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) std::_Exit(100);
        if (step.fileSizeLimit != RLIM_INFINITY) {
          const test_support::FileSizeLimit limit(step.fileSizeLimit);
          Save(path);
        } else {
          Save(path);
        }
        for (const platform::MessageRequest& box : boxes)
          std::fprintf(stderr, "box: %s\n", box.text.simplified().toLocal8Bit().constData());
        const bool ready = window->isEnabled() &&
                           window->cursor().shape() == platform::PointerShape(0);
        std::_Exit(boxes.size() == 1 && boxes[0].icon == platform::MsgIcon::Critical && ready
                       ? 0
                       : 1);
      },
      testing::ExitedWithCode(0), "box: The game could not be saved to .*g\\.sav\". " + reason);
  chmod(QFile::encodeName(folder.path()), 0700);
  EXPECT_EQ(test_support::ReadAll(path), earlier);
  EXPECT_EQ(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden |
                             QDir::System),
            QStringList{"g.sav"});
  folder.removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(EachStep, CheckedWriteDeathTest, testing::ValuesIn(Steps),
                         [](const testing::TestParamInfo<FailingStep>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace savedgames_test
