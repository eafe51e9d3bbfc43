#include "widgets/wheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace {

bool isSelector(const QObject* object) {
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

}  // namespace

WheelGuard* WheelGuard::installOnApplication(QObject* owner) {
    auto* guard = new WheelGuard(owner);
    QCoreApplication::instance()->installEventFilter(guard);
    return guard;
}

// An ignored event that a filter has stopped travels on to the parent widget, as if the box had
// refused it.
bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !isSelector(watched))
        return false;
    if (static_cast<QWidget*>(watched)->hasFocus())
        return false;
    event->ignore();
    return true;
}
