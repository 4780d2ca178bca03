// The application tests' entry: one QApplication for every test, headless unless told otherwise.
// Children that tests start: "--save-and-stop <file> <row>" is the one the interrupted-save test
// kills, "--open-unopenable <file>" opens a table file that cannot be opened (the leak test), and
// "--run-program <folder>" is the program itself in that folder, its dialogs printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

namespace Zorvan::Testing {
int SaveAndStop(const char* fileName, const char* stopRow);
int OpenUnopenable(const char* fileName);
int RunProgram(const char* folder);
}  // namespace Zorvan::Testing

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--save-and-stop") == 0) {
    return Zorvan::Testing::SaveAndStop(argv[2], argv[3]);
  }
  if (argc == 3 && std::strcmp(argv[1], "--open-unopenable") == 0) {
    return Zorvan::Testing::OpenUnopenable(argv[2]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--run-program") == 0) {
    return Zorvan::Testing::RunProgram(argv[2]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
