// zorvan_projects_bench: the desktop program over generated tables of many projects, headless.
// Times start-up, choosing a project, Save of a changed project, Add then Save, and Delete, each
// with the peak memory the process reached during it. Run by hand, one size per run:
//   zorvan_projects_bench <projects> [folder]
// The tables are written in the program's own format (5 to 50 variables a project, comments of
// 1 to 100 lines, the same for every run of one size) into the folder (a temporary one by
// default), by a child process, so that the program starts in a fresh process image.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/application.hpp"
#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "core/rtl/format.hpp"

namespace Zorvan {
namespace {

// Every question answered so that the action goes on: Yes, and Discard for unsaved edits.
class TYesDialogs : public IDialogs {
 public:
  void Warning(const QString& text) override { Report("warning", text); }
  bool AskYesNo(const QString&) override { return true; }
  TSaveAnswer AskSave(const QString&) override { return TSaveAnswer::Discard; }
  void Error(const QString& text) override { Report("error", text); }

 private:
  static void Report(const char* kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
  }
};

String ProjectName(int id) {
  // Names in another order than the rows, as a table that grew over time holds them.
  const long key = (static_cast<long>(id) * 7919) % 1000003;
  char name[32];
  std::snprintf(name, sizeof name, "Project %07ld", key);
  return Rtl::FromUtf8(name);
}

const TDateTime Moment{1735732800000};  // 2025-01-01 12:00 UTC

void Generate(int projects, const QString& folder) {
  std::mt19937 random(36);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  TTableWrite header{&HeaderTable(), (folder + "/EqtnHdr.cds").toStdU16String(), {}, {}};
  TTableWrite detail{&DetailTable(), (folder + "/EqtnDtl.cds").toStdU16String(), {}, {}};
  std::int64_t variableId = 0;
  for (int id = 1; id <= projects; ++id) {
    const String name = ProjectName(id);
    const int variables = between(5, 50);
    String comment;
    for (int line = between(1, 100); line > 0; --line) {
      // Appended piece by piece: g++ 12 warns falsely of overlap for a concatenation here.
      comment.append(u"v1*v2+v3 = ").append(Rtl::IntToStr(between(1, 100000))).append(u".25\r\n");
    }
    header.Content.Rows.push_back({std::int64_t{id}, name, String(u"Description of " + name),
                                   String(u"v1*v2+v3"), TFieldValue(), comment,
                                   String(u"20250101120000"), Moment});
    for (int v = 1; v <= variables; ++v) {
      String variable = u"v";
      variable.append(Rtl::IntToStr(v));
      detail.Content.Rows.push_back({++variableId, name, std::int64_t{id}, variable,
                                     String(u"variable of " + name), v * 1.5,
                                     String(u"20250101120000"), Moment});
    }
  }
  header.Content.NextAutoInc = projects + 1;
  detail.Content.NextAutoInc = variableId + 1;
  TTableWrite options{&OptionsTable(), (folder + "/Options.cds").toStdU16String(), {}, {}};
  options.Content.Rows.push_back(
      {std::int64_t{1}, String(u"Air.Style"), ProjectName(projects / 2 + 1), Moment});
  options.Content.NextAutoInc = 2;
  for (const TTableWrite* table : {&header, &detail, &options}) WriteTableFiles({table, 1});
}

// The peak resident memory since the last reset, in MB; the reset starts a new peak.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double FileMegabytes(const QString& path) { return QFileInfo(path).size() / 1048576.0; }

// The processor time the process has used, user and system, in seconds.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the action with a fresh peak and prints its time (as elapsed, and as processor time,
// which other work on the machine does not lengthen) and the peak memory.
void Measure(const char* what, const std::function<void()>& action) {
  QApplication::processEvents();
  ResetPeak();
  const double processor = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  action();
  QApplication::processEvents();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%-22s %9.3f s %9.3f s cpu %9.1f MB\n", what, seconds.count(),
              ProcessorSeconds() - processor, PeakMegabytes());
  std::fflush(stdout);
}

template <class T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) {
    std::fprintf(stderr, "no control %s\n", name);
    std::exit(2);
  }
  return control;
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = grid->item(row, column)) {
    item->setText(text);
  } else {
    grid->setItem(row, column, new QTableWidgetItem(text));  // the grid owns it
  }
}

int Run(int projects, const QString& folder) {
  QDir::setCurrent(folder);
  std::printf("%d projects: EqtnHdr.cds %.1f MB, EqtnDtl.cds %.1f MB\n", projects,
              FileMegabytes("EqtnHdr.cds"), FileMegabytes("EqtnDtl.cds"));
  TYesDialogs dialogs;
  std::unique_ptr<TZorvanProgram> program;
  Measure("start-up", [&] {
    program = std::make_unique<TZorvanProgram>(dialogs);
    program->Zorvan1().show();
    program->Zorvan1().activateWindow();
    if (!QTest::qWaitForWindowActive(&program->Zorvan1())) std::exit(3);
  });
  QWidget& window = program->Zorvan1();
  auto* list = Control<QComboBox>(window, "CMBFILE");
  auto* grid = Control<QTableWidget>(window, "StrGrid1");
  auto* name = Control<QLineEdit>(window, "Edit2");
  auto choose = [&](int entry) { list->setCurrentIndex(entry); };
  Measure("choosing", [&] { choose(list->count() / 3); });
  Measure("Save of a change", [&] {
    SetCell(grid, 0, 2, "42.5");
    Control<QToolButton>(window, "SaveBtn")->click();
  });
  Measure("Add and Save", [&] {
    Control<QToolButton>(window, "ClearBtn")->click();
    name->setText("A new project of the benchmark");
    Control<QSpinBox>(window, "SpinBox1")->setValue(10);
    for (int row = 0; row < 10; ++row) {
      SetCell(grid, row, 0, "n" + QString::number(row));
      SetCell(grid, row, 2, QString::number(row + 0.5));
    }
    Control<QToolButton>(window, "SaveBtn")->click();
  });
  choose(list->count() / 4);
  // Delete acts on the project once its name was left.
  name->setFocus();
  grid->setFocus();
  Measure("Delete", [&] { Control<QToolButton>(window, "DeleteBtn")->click(); });
  std::printf("%-22s %9d\n", "projects listed after", list->count());
  Measure("closing", [&] { program.reset(); });
  return 0;
}

}  // namespace
}  // namespace Zorvan

int main(int argc, char** argv) {
  if (argc < 2 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: zorvan_projects_bench <projects> [folder]\n");
    return 2;
  }
  const int projects = std::atoi(argv[1]);
  QTemporaryDir temporary;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
  QDir().mkpath(folder);
  if (!QFileInfo::exists(folder + "/EqtnHdr.cds")) {
    // Generated by a child, so that its memory is not the program's.
    const pid_t child = fork();
    if (child == 0) {
      Zorvan::Generate(projects, folder);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return Zorvan::Run(projects, folder);
}
