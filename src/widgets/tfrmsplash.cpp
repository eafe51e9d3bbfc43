/*
 * A frameless splash window sized to its picture and centred on the primary screen. It shows a
 * white version label over the picture. A 2000 ms timer starts at construction. Its first tick
 * stops it, and isTimerRunning lets start-up wait for that.
 */
#include "widgets/tfrmsplash.h"

#include "widgets/artwork.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_image(new QLabel(this)),
      m_version(new QLabel(QStringLiteral("v. 1.0"), m_image)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    const QPixmap picture = Artwork::splashPicture(Artwork::finestRatio());
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(picture);
    // The logical size is used, so a picture made at ratio 2 with 1000×600 device pixels gives a
    // 500×300 label.
    m_image->setFixedSize(picture.deviceIndependentSize().toSize());
    m_version->setObjectName(QStringLiteral("Label4"));
    m_version->setAttribute(Qt::WA_TranslucentBackground);
    m_version->setStyleSheet(QStringLiteral("color: white;"));
    // This fixed offset places the label on a spot in the picture at any screen ratio.
    m_version->move(350, 138);
    setFixedSize(m_image->size());
    // With no primary screen the window is not moved.
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        move(desktop->availableGeometry().center() - rect().center());

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    m_timer->start();
}

bool TfrmSplash::isTimerRunning() const {
    return m_timer->isActive();
}

void TfrmSplash::Timer1Timer() {
    // Stopping at the first tick makes isTimerRunning false from 2000 ms on.
    m_timer->stop();
}
