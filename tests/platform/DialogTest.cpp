/*
 * Checks the platform layer's file dialogs, modal dialogs, message boxes, URL opening and program
 * end. A request is answered in one of two ways: by a scoped hook that the platform call runs, or
 * by a real Qt dialog that a zero-delay timer operates. The timer has to be queued before the
 * blocking call, because it can fire only once the dialog's own event loop runs, and the call
 * returns only after the dialog closes. Steps that change the environment or end the program run
 * in a death test's child process.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "HookGuards.h"
#include "Platform.h"

using platform::CommonDialog;

TEST(FileDialogFilterTest, PatternsMatchWithoutRegardToCase) {
  // Each letter becomes a set of its two cases, while digits and wildcards are copied. A set
  // already in the pattern is copied whole: "a[bc]?.x" keeps "[bc]", since brackets placed inside
  // brackets would change what it matches.
  const std::pair<QString, QString> cases[] = {
      {"*.SAV", "*.[sS][aA][vV]"}, {"*.bmp", "*.[bB][mM][pP]"}, {"*", "*"},
      {"*.mp3", "*.[mM][pP]3"},    {"a[bc]?.x", "[aA][bc]?.[xX]"}};
  for (const auto& [pattern, expected] : cases)
    EXPECT_EQ(platform::CaseInsensitivePattern(pattern), expected) << pattern.toStdString();
}

TEST(FileDialogFilterTest, EntriesKeepTheirDescriptionAndMatchBothCases) {
  // The filter text is a flat list of description and pattern pairs separated by bars, so these
  // six fields give three entries.
  const QStringList filters = platform::DialogNameFilters(
      "Bitmap Files (*.bmp)|*.BMP|GIF Files (*.gif)|*.GIF|jpeg Files (*.jpg)|*.JPG;*.jpeg");
  ASSERT_EQ(filters.size(), 3);
  const QString descriptions[] = {"Bitmap Files (*.bmp)", "GIF Files (*.gif)", "jpeg Files (*.jpg)"};
  const QStringList names[] = {{"a.bmp", "B.BMP", "c.Bmp"}, {"x.gif", "Y.GIF"}, {"p.jpg", "Q.JPEG"}};
  for (int i = 0; i < 3; ++i) {
    // "description (patterns)": the dialog shows the part before the last parenthesis.
    const qsizetype open = filters[i].lastIndexOf(" (");
    // The description ends in parentheses of its own, so the cut must be at the last " (". In
    // "Bitmap Files (*.bmp) (*.[bB][mM][pP])" the first one would leave just "Bitmap Files".
    EXPECT_EQ(filters[i].left(open), descriptions[i]);
    // Skips the space and opening parenthesis, drops the closing one and splits at spaces. The
    // semicolon of "*.JPG;*.jpeg" must therefore have become a space, giving two patterns for the
    // third entry.
    const QStringList patterns = filters[i].mid(open + 2).chopped(1).split(' ');
    for (const QString& name : names[i]) {
      bool matched = false;
      // The regular expression is case-sensitive, so "B.BMP" matches only if the pattern itself
      // covers both cases. One matching pattern of the entry is enough, as "Q.JPEG" needs the
      // second one.
      for (const QString& p : patterns)
        matched |= QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                       .match(name)
                       .hasMatch();
      EXPECT_TRUE(matched) << name.toStdString();
    }
    EXPECT_FALSE(filters[i].contains("a.txt"));
  }
  EXPECT_EQ(platform::DialogNameFilters("Saved Games (*.sav)|*.SAV"),
            QStringList{"Saved Games (*.sav) (*.[sS][aA][vV])"});
  // An empty filter gives no entries at all, not one blank entry.
  EXPECT_TRUE(platform::DialogNameFilters("").isEmpty());
}

class FileDialogTest : public ::testing::Test {
 protected:
  // Answers the next file dialog from inside its own loop.
  static void AnswerNextDialog(std::function<void(QFileDialog&)> answer) {
    // The answer is copied into the timer's callback because the callback runs after this function
    // has returned. Whatever the answer itself captures by reference must live until the dialog
    // call returns.
    QTimer::singleShot(0, [answer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog && dialog->isVisible()) {
          answer(*dialog);
          return;
        }
      }
      ADD_FAILURE() << "no file dialog showing";
      QCoreApplication::exit(1);  // leaves the dialog's loop
    });
  }

  // Three filter entries with the first selected. FilterIndex counts from 1, unlike the index of
  // the combo box that shows the entries.
  static CommonDialog SkinDialog() {
    CommonDialog d;
    d.DialogTitle = "Select Graphic File";
    d.FilterIndex = 1;
    d.Filter = "Bitmap Files (*.bmp)|*.BMP|GIF Files (*.gif)|*.GIF|jpeg Files (*.jpg)|*.JPG";
    d.CancelError = true;
    d.Flags = 0x1000;
    return d;
  }
};

TEST_F(FileDialogTest, HookAnswersWithThePropertiesAsSet) {
  CommonDialog seen;
  bool seenSave = false;
  test_support::ScopedFileDialogHook hook([&](CommonDialog& d, bool save) {
    // Copied before the file name is changed, so it holds the properties as the caller set them.
    // The hook works on the caller's own object: the name it writes and the number it returns are
    // what the caller gets.
    seen = d;
    seenSave = save;
    d.FileName = "/tmp/game.sav";
    return 0;
  });
  CommonDialog d = SkinDialog();
  EXPECT_EQ(d.ShowOpen(nullptr), 0);
  EXPECT_EQ(d.FileName, "/tmp/game.sav");
  EXPECT_EQ(seen.DialogTitle, "Select Graphic File");
  EXPECT_EQ(seen.Flags, 0x1000u);
  EXPECT_FALSE(seenSave);
  EXPECT_EQ(d.ShowSave(nullptr), 0);
  EXPECT_TRUE(seenSave);

  hook.Set([](CommonDialog& d, bool) {
    d.FileName.clear();
    return CommonDialog::CancelErrorNumber;
  });
  // The literal pins the value of CancelErrorNumber. A cancel leaves the description empty, which
  // tells it from a failure that has a message to show.
  EXPECT_EQ(d.ShowOpen(nullptr), 32755);
  EXPECT_TRUE(d.FileName.isEmpty());
  EXPECT_TRUE(d.ErrorDescription.isEmpty());

  // Any other failure always has a description to show.
  hook.Set([](CommonDialog&, bool) { return 5; });
  EXPECT_EQ(d.ShowOpen(nullptr), 5);
  EXPECT_FALSE(d.ErrorDescription.isEmpty());
}

TEST_F(FileDialogTest, OpenDialogShowsItsSettingsAndReturnsTheChosenPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = dir.filePath("Tile.BMP");
  // The file has to exist, since the dialog is in ExistingFile mode and would not accept a missing
  // one.
  QFile(picture).open(QIODevice::WriteOnly);

  CommonDialog d = SkinDialog();
  AnswerNextDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Select Graphic File");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.nameFilters().size(), 3);
    // This is the object name inside Qt's own file dialog; a native desktop dialog would have no
    // such child to find.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), "Bitmap Files (*.bmp)");
    EXPECT_EQ(types->itemText(2), "jpeg Files (*.jpg)");
    types->setCurrentIndex(1);
    // Setting the index in code does not emit the signal that a user's choice does, so it is
    // emitted by hand. Combo index 1 is the second entry and comes back as FilterIndex 2.
    types->activated(1);  // the user picks "GIF Files (*.gif)"
    dialog.setDirectory(dir.path());
    dialog.selectFile(picture);
    // accept() is protected in QFileDialog but public in QDialog. The call through the base is
    // virtual, so the file dialog's own checks still run.
    static_cast<QDialog&>(dialog).accept();  // as the Open button does
  });
  EXPECT_EQ(d.ShowOpen(nullptr), 0);
  EXPECT_EQ(d.FileName, QFileInfo(picture).absoluteFilePath());
  EXPECT_EQ(d.FilterIndex, 2);

  // The next dialog opens in the folder of the file chosen last.
  AnswerNextDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().absolutePath(), QFileInfo(picture).absolutePath());
    dialog.reject();
  });
  d.ShowOpen(nullptr);
}

TEST_F(FileDialogTest, ListsFilesWhateverTheCaseOfTheirExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"game.sav", "OLD.SAV", "notes.txt"})
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  CommonDialog d;
  d.DialogTitle = "Select Saved Game to Open";
  d.Filter = "Saved Games (*.sav)|*.SAV";
  d.Flags = 0x1000;
  QStringList listed;
  AnswerNextDialog([&](QFileDialog& dialog) {
    dialog.setDirectory(dir.path());
    auto* view = dialog.findChild<QListView*>("listView");
    ASSERT_NE(view, nullptr);
    // The folder is read in the background: poll until both files show.
    QDeadlineTimer deadline(10000);
    do {
      // This runs inside the dialog's loop, so events must be processed here for the folder's
      // contents to reach the model. The deadline turns a file that never appears into a failed
      // comparison, not an endless wait.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      listed.clear();
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row)
        listed << view->model()->index(row, 0, root).data().toString();
    } while (listed.size() < 2 && !deadline.hasExpired());
    dialog.reject();
  });
  d.ShowOpen(nullptr);
  // Makes the result independent of the view's order. The sort is case-sensitive, so "OLD.SAV"
  // comes before "game.sav".
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"OLD.SAV", "game.sav"}));
}

TEST_F(FileDialogTest, CancelIsAnErrorOnlyWhenAskedFor) {
  for (const bool cancelError : {true, false}) {
    CommonDialog d = SkinDialog();
    d.CancelError = cancelError;
    // An old name is set first to show that a cancel clears it. With CancelError false the result
    // is 0, as for a chosen file, and the empty name is the only sign of the cancel.
    d.FileName = "previous.bmp";
    AnswerNextDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(d.ShowOpen(nullptr), cancelError ? CommonDialog::CancelErrorNumber : 0);
    EXPECT_TRUE(d.FileName.isEmpty());
  }
}

TEST_F(FileDialogTest, SaveDialogAsksBeforeOverwritingOnlyWithTheFlag) {
  // The two values differ only in bit 2. For 6, flags & 2 is 2 and Qt must ask before overwriting;
  // for 4 it is 0 and DontConfirmOverwrite must be set.
  for (const uint32_t flags : {6u, 4u}) {
    CommonDialog d;
    d.DialogTitle = "Select Game to Save";
    d.Filter = "Saved Games (*.sav)|*.SAV";
    d.CancelError = true;
    d.Flags = flags;
    AnswerNextDialog([flags](QFileDialog& dialog) {
      EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
      EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), (flags & 2) == 0);
      EXPECT_EQ(dialog.findChild<QComboBox*>("fileTypeCombo")->currentText(),
                "Saved Games (*.sav)");
      dialog.reject();
    });
    EXPECT_EQ(d.ShowSave(nullptr), CommonDialog::CancelErrorNumber);
  }
}

// Without a usable HOME the dialogs start in the password database's home,
// where the settings go too; afterwards where the last dialog ended, while
// that folder is there. In a fresh child, so that no earlier dialog of the
// run decides where it starts and the test's own environment stays as it is.
TEST_F(FileDialogTest, WithoutHomeTheDialogsStartInThePasswordDatabasesHome) {
  // In this style the child runs the test again from its start, so the lines before EXPECT_EXIT
  // are executed there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const QString home = QFile::decodeName(entry->pw_dir);
  // Qt takes the root folder as home when HOME is unset, so with a real home of "/" that fallback
  // could not be told from the right answer.
  ASSERT_NE(QDir(home).absolutePath(), QDir::rootPath()) << "a home that tells nothing apart";
  EXPECT_EXIT(
      {
        int failed = 0;  // the first step that went wrong
        auto fail = [&failed](int step) { failed = failed != 0 ? failed : step; };
        QString started;
        const auto cancel = [&started](CommonDialog& d, bool) {
          // Records the start folder the dialog was given, then cancels, so that no chosen file
          // moves the start of the next dialog.
          started = d.StartFolder;
          return int(CommonDialog::CancelErrorNumber);
        };
        test_support::ScopedFileDialogHook hook(cancel);
        int step = 1;
        for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
          // A null value stands for an unset variable, since setenv needs a string.
          if (value == nullptr) unsetenv("HOME");
          else setenv("HOME", value, 1);
          CommonDialog d = SkinDialog();
          d.ShowOpen(nullptr);
          if (started != home) fail(step);
          d.ShowSave(nullptr);
          if (started != home) fail(step + 1);
          // Each HOME value uses two numbers, one for open and one for save: 1 and 2, 3 and 4, 5
          // and 6. The later checks are 7 to 9, and the child's exit status names the first that
          // failed.
          step += 2;
        }
        // The real dialog opens there too.
        hook.Set(nullptr);
        QString shown;
        AnswerNextDialog([&](QFileDialog& dialog) {
          shown = dialog.directory().absolutePath();
          dialog.reject();
        });
        CommonDialog real = SkinDialog();
        real.ShowOpen(nullptr);
        if (shown != QDir(home).absolutePath()) fail(7);
        // Where a file was chosen, until that folder goes.
        {
          QTemporaryDir chosen;
          hook.Set([&](CommonDialog& d, bool) {
            // The save runs this first and still starts at home; the open after it must start in
            // the chosen folder, and overwrites the record. The hook refers to the temporary
            // folder, so it is replaced before that folder is destroyed at the end of the block.
            started = d.StartFolder;
            d.FileName = chosen.filePath("game.sav");
            return 0;
          });
          CommonDialog d = SkinDialog();
          d.ShowSave(nullptr);
          d.ShowOpen(nullptr);
          if (started != chosen.path()) fail(8);
          hook.Set(cancel);
        }
        CommonDialog d = SkinDialog();
        d.ShowOpen(nullptr);
        if (started != home) fail(9);
        std::_Exit(failed);
      },
      testing::ExitedWithCode(0), "");
}

namespace {

// A dialog with one button that accepts it, counting how often it is shown. The button is a child
// of the dialog and is deleted with it, so the pointer is valid only while the dialog lives.
class ProbeDialog : public QDialog {
 public:
  ProbeDialog() {
    button = new QPushButton("OK", this);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
  }
  QPushButton* button;
  int shown = 0;

 protected:
  void showEvent(QShowEvent* e) override {
    ++shown;
    QDialog::showEvent(e);
  }
};

}  // namespace

TEST(ModalTest, HookAnswersAShownModalDialog) {
  ProbeDialog dialog;
  bool sawIt = false;
  test_support::ScopedModalHook hook([&](QDialog& d) {
    // Compares addresses: the hook must get the very dialog passed to ShowModal, already visible,
    // modal and shown once.
    sawIt = &d == &dialog;
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(dialog.shown, 1);
    dialog.button->click();
  });
  platform::ShowModal(dialog);
  EXPECT_TRUE(sawIt);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  // A hook that leaves the dialog open: it is closed afterwards.
  ProbeDialog other;
  hook.Set([](QDialog&) {});
  platform::ShowModal(other);
  EXPECT_FALSE(other.isVisible());
}

TEST(ModalTest, WithoutHookRunsTheDialogsOwnLoop) {
  ProbeDialog dialog;
  // Queued before ShowModal, the click arrives in the dialog's loop and ends it through accept().
  // Without it the call would not return.
  QTimer::singleShot(0, dialog.button, &QPushButton::click);
  platform::ShowModal(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(MessageBoxTest, HookGetsTheRequestAndGivesTheAnswer) {
  platform::MessageRequest seen;
  const test_support::ScopedMessageBoxHook hook([&](const platform::MessageRequest& r) {
    seen = r;
    return platform::MsgAnswer::No;
  });
  const platform::MessageRequest request{"File not found", "Vornelle Reversi",
                                         platform::MsgIcon::Critical, platform::MsgButtons::YesNo};
  EXPECT_EQ(platform::MessageBox(nullptr, request), platform::MsgAnswer::No);
  EXPECT_EQ(seen.text, "File not found");
  EXPECT_EQ(seen.caption, "Vornelle Reversi");
  EXPECT_EQ(seen.icon, platform::MsgIcon::Critical);
  EXPECT_EQ(seen.buttons, platform::MsgButtons::YesNo);
}

TEST(MessageBoxTest, RealBoxShowsTextCaptionAndIcon) {
  QTimer::singleShot(0, [] {
    // Finds the box as the active modal widget, because MessageBox gives the caller no pointer to
    // it.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Bad picture");
    EXPECT_EQ(box->windowTitle(), "Vornelle Reversi");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(platform::MessageBox(nullptr, {"Bad picture", "Vornelle Reversi",
                                           platform::MsgIcon::Critical, platform::MsgButtons::Ok}),
            platform::MsgAnswer::Ok);
}

TEST(MessageBoxTest, RealQuestionDefaultsToNo) {
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // The default button is the one the Return key presses, so a hasty key press answers No.
    // Clicking it through defaultButton() makes the returned answer depend on that default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    box->defaultButton()->click();
  });
  EXPECT_EQ(platform::MessageBox(nullptr, {"game.sav already exists.", "Vornelle Reversi",
                                           platform::MsgIcon::Warning,
                                           platform::MsgButtons::YesNo}),
            platform::MsgAnswer::No);
}

TEST(DesktopTest, OpenUrlHookGetsTheAddress) {
  QString opened;
  const test_support::ScopedOpenUrlHook hook([&](const QString& url) { opened = url; });
  platform::OpenUrl("https://example.org/reversi");
  EXPECT_EQ(opened, "https://example.org/reversi");
}

namespace {
struct Ended {
  int status;
};
}  // namespace

TEST(DesktopTest, EndProgramHookReplacesTheExit) {
  // The exception carries control out of EndProgram along with the status, so the test can go on
  // in the same process. The failure after the call is recorded only if EndProgram returns
  // normally.
  const test_support::ScopedEndProgramHook hook([](int status) { throw Ended{status}; });
  try {
    platform::EndProgram(3);
    ADD_FAILURE() << "EndProgram returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.status, 3);
  }
}

TEST(DesktopDeathTest, EndProgramEndsAtOnceWithTheStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(platform::EndProgram(7), ::testing::ExitedWithCode(7), "");
  // This hook returns instead of throwing, and EndProgram must still not go back to its caller.
  // EXPECT_DEATH does not accept an exit with status 0, so the program has to end abnormally here
  // and not with the status it was given.
  const test_support::ScopedEndProgramHook hook([](int) {});
  EXPECT_DEATH(platform::EndProgram(0), "");
}
