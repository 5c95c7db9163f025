// The program's entry point; the start-up lives in kbrfv9_app.
#include <QApplication>
#include <QLabel>
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel w("Callward System by Kembreys, Inc.");
  w.resize(640, 400);
  w.show();
  return app.exec();
}
