// The application tests' entry: one QApplication for every test, headless unless told otherwise;
// "--save-forever <file>" makes this program the child that the interrupted-save test kills.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

namespace Zorvan::Testing {
int SaveForever(const char* fileName);
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--save-forever") == 0) {
    return Zorvan::Testing::SaveForever(argv[2]);
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
