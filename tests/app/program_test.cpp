// The program as a whole: one program at a time in a working folder (two processes), and message
// boxes that show their texts as plain text.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <map>

#include "app_fixture.hpp"

namespace Zorvan::Testing {

namespace {

// The dialogs of a program run as a child: each text goes to the standard output on a line.
class TPrintedDialogs : public IDialogs {
 public:
  void Warning(const QString& text) override { Print("warning: " + text); }
  bool AskYesNo(const QString& text) override {
    Print("question: " + text);
    return false;
  }
  TSaveAnswer AskSave(const QString& text) override {
    Print("question: " + text);
    return TSaveAnswer::Cancel;
  }
  void Error(const QString& text) override { Print("error: " + text); }

  static void Print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
  }
};

}  // namespace

int RunProgram(const char* folder) {
  QDir::setCurrent(QString::fromUtf8(folder));
  TPrintedDialogs dialogs;
  return ExecZorvan(dialogs, [](TZorvanProgram& program) {
    // Once the message loop runs: the program is up, with these projects.
    QTimer::singleShot(0, [&program] {
      QStringList projects;
      auto* list = program.Zorvan1().findChild<QComboBox*>("CMBFILE");
      for (int i = 0; i < list->count(); ++i) projects << list->itemText(i);
      TPrintedDialogs::Print("running: " + projects.join('|'));
    });
  });
}

namespace {

// One program started as a child process in a folder.
class TChildProgram {
 public:
  explicit TChildProgram(const QString& folder) {
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(QCoreApplication::applicationFilePath(), {"--run-program", folder});
  }
  ~TChildProgram() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(10000);
    }
  }
  TChildProgram(const TChildProgram&) = delete;
  TChildProgram& operator=(const TChildProgram&) = delete;

  /// The next line it prints; empty when it ends or prints nothing for a minute.
  QString ReadLine() {
    while (!FProcess.canReadLine()) {
      if (!FProcess.waitForReadyRead(60000)) return {};
    }
    return QString::fromUtf8(FProcess.readLine()).chopped(1);
  }
  /// Ends it as a crash would, and waits until it is gone.
  void Kill() {
    FProcess.kill();
    FProcess.waitForFinished(10000);
  }
  QProcess& Process() { return FProcess; }

 private:
  QProcess FProcess;
};

class ProgramTest : public TAppTest {
 protected:
  void SaveProject(const QString& name, const QString& variable) {
    Click("ClearBtn");
    Type("Edit2", name);
    Find<QSpinBox>("SpinBox1")->setValue(2);  // Add left it at 1 with no rows
    Find<QSpinBox>("SpinBox1")->setValue(1);
    SetCell(0, 0, variable);
    SetCell(0, 2, "1");
    Click("SaveBtn");
  }

  // Every file of the folder but the lock, with its bytes.
  std::map<QString, QByteArray> FolderFiles() {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(QDir::currentPath()).entryList(QDir::Files)) {
      if (name == LockFileName) continue;
      QFile file(Path(name));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
      files[name] = file.readAll();
    }
    return files;
  }

  static qint64 LockOwner(const QString& lockFile) {
    qint64 pid = 0;
    QString host;
    QString application;
    return QLockFile(lockFile).getLockInfo(&pid, &host, &application) ? pid : 0;
  }
};

TEST_F(ProgramTest, ASecondProgramInTheFolderWarnsAndEndsWithoutTouchingTheFiles) {
  Start();
  SaveProject("Alpha", "a");
  SaveProject("Zeta", "z");
  Stop();
  const QString folder = QDir::currentPath();
  const QString lockFile = Path(LockFileName);

  TChildProgram first(folder);
  ASSERT_EQ(first.ReadLine(), "running: Alpha|Zeta");
  const std::map<QString, QByteArray> files = FolderFiles();
  ASSERT_EQ(files.size(), 3u);
  // The first program has been running for an hour: its lock holds all the same.
  {
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }

  TChildProgram second(folder);
  EXPECT_EQ(second.ReadLine(), "warning: Zorvan is already running in the working folder \"" +
                                   folder +
                                   "\". Only one Zorvan at a time can work in a folder: close "
                                   "the other one first. Zorvan ends without opening its "
                                   "projects.");
  ASSERT_TRUE(second.Process().waitForFinished(60000));
  EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.Process().exitCode(), 1);
  EXPECT_EQ(second.ReadLine(), "");
  EXPECT_EQ(FolderFiles(), files);
  EXPECT_EQ(first.Process().state(), QProcess::Running);
  EXPECT_EQ(LockOwner(lockFile), first.Process().processId());

  // A killed program leaves its lock behind; the next start takes it over.
  first.Kill();
  ASSERT_TRUE(QFile::exists(lockFile));
  TChildProgram third(folder);
  EXPECT_EQ(third.ReadLine(), "running: Alpha|Zeta");
  EXPECT_EQ(LockOwner(lockFile), third.Process().processId());
}

// Reads the message box that opens next as soon as it is shown, then answers it (No, or its
// only button).
class TBoxReader : public QObject {
 public:
  TBoxReader() {
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, [this] { Look(); });
  }
  void Arm() {
    Shown = false;
    FTimer.start();
  }

  bool Shown = false;
  Qt::TextFormat BoxFormat = Qt::AutoText;
  Qt::TextFormat LabelFormat = Qt::AutoText;
  QString Text;

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    FTimer.stop();
    Shown = true;
    BoxFormat = box->textFormat();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    LabelFormat = label ? label->textFormat() : Qt::AutoText;
    Text = label ? label->text() : QString();
    QAbstractButton* answer = box->button(QMessageBox::No);
    if (answer == nullptr) answer = box->buttons().value(0);
    if (answer != nullptr) answer->click();
  }

  QTimer FTimer;
};

const QString Markup = "<font color=white>X</font><h1>Budget</h1>";

TEST_F(ProgramTest, EveryMessageBoxShowsItsTextAsPlainText) {
  TMessageBoxDialogs boxes;
  TBoxReader reader;
  const std::pair<const char*, std::function<void()>> kinds[] = {
      {"warning", [&] { boxes.Warning(Markup); }},
      {"question", [&] { EXPECT_FALSE(boxes.AskYesNo(Markup)); }},
      {"error", [&] { boxes.Error(Markup); }},
  };
  for (const auto& [kind, show] : kinds) {
    reader.Arm();
    show();
    ASSERT_TRUE(reader.Shown) << kind;
    EXPECT_EQ(reader.BoxFormat, Qt::PlainText) << kind;
    EXPECT_EQ(reader.LabelFormat, Qt::PlainText) << kind;
    EXPECT_EQ(reader.Text, Markup) << kind;
  }

  // The delete question of a project so named shows the name's characters.
  Start();
  SaveProject(Markup, "x");
  Stop();
  Start(boxes);
  boxes.SetParent(&Main());
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText(Markup));
  Leave("Edit2");
  reader.Arm();
  Click("DeleteBtn");
  ASSERT_TRUE(reader.Shown);
  EXPECT_EQ(reader.LabelFormat, Qt::PlainText);
  EXPECT_EQ(reader.Text, "Do you want to Delete this Equation - " + Markup + " from Database ?");
  EXPECT_EQ(list->count(), 1);  // answered No
  // The windows go before the boxes they use.
  Stop();
}

}  // namespace
}  // namespace Zorvan::Testing
