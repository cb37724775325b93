#pragma once
// A settings store of its own for each test, in the test configuration
// folder, and what a flush of it prints on stderr.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>

#include "FileTraps.h"
#include "Platform.h"

inline QString UniqueKey() { return QUuid::createUuid().toString(QUuid::Id128); }

// What FlushSettings prints on stderr, taken through a pipe, which no
// file-size limit applies to (a write that would fill it fails instead).
inline QByteArray FlushOutput(const QString& app) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return "<no pipe>";
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  platform::FlushSettings(app);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  QByteArray output;
  char chunk[4096];
  for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) output.append(chunk, got);
  close(ends[0]);
  return output;
}

class StoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    app = QStringLiteral("Store ") + UniqueKey();
    path = platform::SettingsFilePath(app);
  }
  void TearDown() override {
    QFile::remove(path);
    QFile::remove(path + ".lock");
    platform::FlushSettings(app);
  }
  // Puts the file in place and makes the store read it afresh.
  void Put(const QByteArray& bytes) {
    test_support::WriteAll(path, bytes);
    platform::FlushSettings(app);
  }
  // The store's file and whatever else bears its name.
  QStringList Folder() const {
    return QFileInfo(path).dir().entryList({app + "*"}, QDir::AllEntries | QDir::System);
  }
  QString app;
  QString path;
};
