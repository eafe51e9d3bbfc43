#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The start-up picture. Its timer runs for 2000 ms from creation and stops itself at its first
// tick; start-up keeps processing events until then, so the splash stays at least that long.
// Whoever creates the splash destroys it after hiding it.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    bool isTimerRunning() const;

private:
    void Timer1Timer();

    QLabel* m_image;
    QLabel* m_version;
    QTimer* m_timer;
};
