// The Qt part of the check after every test: no window is left shown or
// active for the next test.
#include <TestWache.h>

#include <QApplication>
#include <QWidget>

#include <sstream>

namespace {

std::string QtReste() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::ostringstream s;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) {
      s << "a shown window " << w->metaObject()->className() << " \"" << w->windowTitle().toStdString() << "\"; ";
      w->hide();
    }
  if (QWidget* aktiv = QApplication::activeWindow()) {
    s << "the active window " << aktiv->metaObject()->className() << "; ";
    QApplication::setActiveWindow(nullptr);
  }
  return s.str();
}

const bool angemeldet = [] {
  TestWacheErgaenzen("Qt", QtReste);
  return true;
}();

}  // namespace
