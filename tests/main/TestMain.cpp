// The entry point of every test executable: one Qt application object for the whole run, of the
// kind the folder's layer runs under (KOV_TEST_APP_GUI, KOV_TEST_APP_WIDGETS, else a core
// application). It lives on main's stack, so it outlives every object a test makes and is gone
// before static destruction, when fonts and the platform plugin could no longer be released.
#include <gtest/gtest.h>

#if defined(KOV_TEST_APP_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(KOV_TEST_APP_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  // Tests never need a display; a platform chosen in the environment still wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  TestApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
