/*
 * Draws the bond picture in code and lays out a modal welcome dialog around it. OK starts
 * disabled, and a single-shot timer started by the constructor enables it and gives it the focus.
 * The event filter adds two more ways to close: a click on the large picture at any time, and a
 * key press on OK once it is enabled. All of them end in accept().
 */
#include "main_window/welcome_window.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ee {

// Every measure is a share of the width or height, so one drawing serves both the 128 by 96 and
// the 48 by 36 picture. Pens are kept at least one pixel wide: the outline is about 2.7 pixels at
// width 128 and exactly 1 at width 48. Like any QPixmap, it needs the application object to exist
// first.
QPixmap bond_artwork(int width, int height)
{
    QPixmap pm(width, height);
    // A new pixmap holds undefined pixels; clearing it also leaves the margin around the
    // certificate see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins are 4 percent at each side and 12 percent above and below, which leaves room for
    // the thick outline.
    QRectF r(width * 0.04, height * 0.12, width * 0.92, height * 0.76);
    p.setPen(QPen(QColor("#1f4e79"), std::max(1.0, width / 48.0)));
    p.setBrush(QColor("#e8f1e4"));
    p.drawRoundedRect(r, width * 0.05, width * 0.05);
    QRectF inner = r.adjusted(width * 0.05, height * 0.06, -width * 0.05, -height * 0.06);
    p.setPen(QPen(QColor("#6a8f5a"), std::max(1.0, width / 96.0), Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, width * 0.03, width * 0.03);
    // The seal.
    QPointF c(inner.left() + inner.width() * 0.25, inner.center().y());
    // At 128 by 96 the inner frame is 61.44 high, so the radius is about 18.4 and the letters are
    // 20 pixels high. The small picture gets 7; the floor of 6 keeps the size valid for still
    // smaller ones.
    double rad = inner.height() * 0.3;
    p.setPen(QPen(QColor("#8a6d1d"), std::max(1.0, width / 96.0)));
    p.setBrush(QColor("#e0b43c"));
    p.drawEllipse(c, rad, rad);
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(std::max(6, static_cast<int>(rad * 1.1)));
    p.setFont(f);
    p.setPen(QColor("#5a4510"));
    p.drawText(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), Qt::AlignCenter, "EE");
    // Lines of text on the certificate.
    p.setPen(QPen(QColor("#1f4e79"), std::max(1.0, height / 40.0), Qt::SolidLine, Qt::RoundCap));
    double x0 = inner.left() + inner.width() * 0.5;
    double x1 = inner.right() - inner.width() * 0.06;
    // The lines lie at 30, 50 and 70 percent of the inner height, and the last stops half way,
    // like the end of a paragraph.
    for (int i = 0; i < 3; ++i) {
        double y = inner.top() + inner.height() * (0.3 + 0.2 * i);
        p.drawLine(QPointF(x0, y), QPointF(i == 2 ? (x0 + x1) / 2 : x1, y));
    }
    return pm;
}

WelcomeWindow::WelcomeWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("ee0a");
    setWindowTitle("Opening Message");
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(10);

    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName("Frame1");
    auto *f1 = new QHBoxLayout(frame1);
    picture1_ = new QLabel(frame1);
    picture1_->setObjectName("Picture1");
    picture1_->setPixmap(bond_artwork(128, 96));
    picture1_->setAccessibleName("EeVault artwork; click to close");
    picture1_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the filter watches for the mouse release instead.
    picture1_->installEventFilter(this);
    f1->addWidget(picture1_);
    auto *text5 = new QLineEdit("Series EE Bonds   1980-present", frame1);
    text5->setObjectName("Text5");
    text5->setReadOnly(true);
    text5->setFrame(false);
    text5->setAccessibleName("Subject");
    QFont big = text5->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    text5->setFont(big);
    text5->setMinimumWidth(360);
    f1->addWidget(text5, 1);
    outer->addWidget(frame1);

    auto *frame2 = new QGroupBox(this);
    frame2->setObjectName("Frame2");
    auto *f2 = new QVBoxLayout(frame2);
    auto *text4 =
        new QLineEdit("Welcome to EeVault, the program to track and valuate U.S. Savings Bonds: ", frame2);
    text4->setObjectName("Text4");
    text4->setReadOnly(true);
    text4->setFrame(false);
    text4->setAccessibleName("Welcome");
    // Measured in the box's own font, with 16 pixels to spare for its inner margins, so the
    // sentence is not cut off.
    text4->setMinimumWidth(text4->fontMetrics().horizontalAdvance(text4->text()) + 16);
    f2->addWidget(text4);
    outer->addWidget(frame2);

    auto *frame3 = new QGroupBox(this);
    frame3->setObjectName("Frame3");
    auto *f3 = new QHBoxLayout(frame3);
    auto *picture2 = new QLabel(frame3);
    picture2->setObjectName("Picture2");
    picture2->setPixmap(bond_artwork(48, 36));
    picture2->setAccessibleName("EeVault artwork");
    f3->addWidget(picture2);
    auto *text3 = new QLineEdit("EeVault   V5.2", frame3);
    text3->setObjectName("Text3");
    text3->setReadOnly(true);
    text3->setFrame(false);
    text3->setAccessibleName("Program and version");
    f3->addWidget(text3, 1);
    outer->addWidget(frame3);

    auto *frame4 = new QFrame(this);
    frame4->setObjectName("Frame4");
    auto *f4 = new QHBoxLayout(frame4);
    f4->setContentsMargins(0, 0, 0, 0);
    f4->addStretch(1);
    ok_ = new QPushButton("OK", frame4);
    ok_->setObjectName("ee0a_ok");
    ok_->setEnabled(false);
    ok_->setMinimumWidth(96);
    // The filter sees keys before the button does; mouse clicks take the ordinary route through
    // the clicked signal.
    ok_->installEventFilter(this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    f4->addWidget(ok_);
    outer->addWidget(frame4);

    // The display boxes read as text on the window, not as boxes to type in.
    for (QLineEdit *e : {text5, text4, text3})
        e->setStyleSheet("QLineEdit { background: transparent; }");

    // As a child of the dialog the timer is destroyed with it, so it cannot fire into a window
    // that is gone.
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setSingleShot(true);
    timer1_->setInterval(kTimer1Interval);
    connect(timer1_, &QTimer::timeout, this, [this] {
        // Enabling comes first because a disabled button cannot take the focus.
        ok_->setEnabled(true);
        ok_->setDefault(true);
        ok_->setFocus();
    });
    // The delay runs from construction, not from the moment the window appears, and it ends only
    // while an event loop is running.
    timer1_->start();
}

bool WelcomeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // This does not wait for the timer. Returning true keeps the event from a label whose window
    // has just been accepted.
    if (watched == picture1_ && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    // The key is not looked at, so Tab or a letter closes the window just as Enter does.
    if (watched == ok_ && event->type() == QEvent::KeyPress && ok_->isEnabled()) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ee
