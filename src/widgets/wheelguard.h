#pragma once

#include <QObject>

// Keeps the wheel from changing a list or a number box that the user has not put the focus on: the
// turn goes to the box's parents instead, so that a scrolling panel scrolls on past it. Installed on
// the application, it covers every window of the program for as long as it lives.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches every widget of the application until the returned guard, owned by owner, is deleted.
    static WheelGuard* installOnApplication(QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
