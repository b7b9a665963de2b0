#pragma once

// WelcomeWindow, the opening message ("Opening Message"), opened by Help, About. Its OK
// button becomes usable when Timer1 fires.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ee {

class WelcomeWindow : public QDialog {
    Q_OBJECT

public:
    // The delay before ee0a_ok becomes usable.
    static constexpr int kTimer1Interval = 2000;

    explicit WelcomeWindow(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *ok_ = nullptr;
    QLabel *picture1_ = nullptr;
    QTimer *timer1_ = nullptr;
};

// The program's artwork: a bond certificate, used by the welcome window and as the icon.
QPixmap bond_artwork(int width, int height);

} // namespace ee
