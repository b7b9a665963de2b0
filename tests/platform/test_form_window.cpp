// The frame every form window shares: its name, caption and modality, the help key on the
// window and on every control, made before or after the key, and the help picture.

#include "platform/qt_controls.h"
#include "platform/qt_form_window.h"
#include "platform/testing/recording_help.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <vector>

using namespace ee::platform;

namespace {

constexpr int kTopic = 42;

// A window of the kind the program makes: its controls are made after the frame.
class SampleWindow : public FormWindow {
public:
    explicit SampleWindow(Help &help, QWidget *parent = nullptr)
        : FormWindow("sample", "SAMPLE WINDOW", help, kTopic, parent)
    {
        box = new QLineEdit(this);
        box->setObjectName("box");
        picture = help_picture(32);
        picture->move(100, 0);
    }

    int activations = 0;
    QLineEdit *box = nullptr;
    QLabel *picture = nullptr;

protected:
    void activated() override { ++activations; }
};

// A control that takes every key itself, so none reaches the window it stands in.
class GreedyBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *e) override { e->accept(); }
};

} // namespace

class TestFormWindow : public QObject {
    Q_OBJECT

private slots:
    void the_frame_names_the_window()
    {
        RecordingHelp help;
        SampleWindow w(help);
        QCOMPARE(w.objectName(), QString("sample"));
        QCOMPARE(w.windowTitle(), QString("SAMPLE WINDOW"));
        QVERIFY(w.isModal());
        QCOMPARE(w.activations, 0);
        w.show();
        QVERIFY(w.activations >= 1); // showing counts, whether or not the desktop activates it
    }

    void f1_anywhere_in_the_window_opens_its_topic_once()
    {
        RecordingHelp help;
        SampleWindow w(help);
        // Made after the window, inside a control made after it, and one that takes every key.
        auto *inner = new QWidget(&w);
        auto *greedy = new GreedyBox(inner);
        w.show();
        QTest::keyClick(&w, Qt::Key_F1);
        QTest::keyClick(w.box, Qt::Key_F1);
        QTest::keyClick(greedy, Qt::Key_F1);
        QCOMPARE(help.topics, (std::vector<int>{kTopic, kTopic, kTopic}));
        // Other keys reach the control.
        QTest::keyClicks(w.box, "ab");
        QCOMPARE(w.box->text(), QString("ab"));
    }

    void the_help_picture_opens_the_topic()
    {
        RecordingHelp help;
        SampleWindow w(help);
        w.show();
        QCOMPARE(w.picture->objectName(), QString("F1"));
        QVERIFY(!w.picture->pixmap().isNull());
        QTest::mouseClick(w.picture, Qt::LeftButton);
        QCOMPARE(help.topics, std::vector<int>{kTopic});
    }

    void a_window_made_over_it_keeps_its_own_help()
    {
        RecordingHelp outer_help;
        RecordingHelp inner_help;
        SampleWindow outer(outer_help);
        outer.show();
        SampleWindow inner(inner_help, &outer);
        inner.show();
        QTest::keyClick(inner.box, Qt::Key_F1);
        QCOMPARE(inner_help.topics, std::vector<int>{kTopic});
        QVERIFY(outer_help.topics.empty());
        // Plain windows over it, with no help of their own, open none: one made a window at
        // once, one made a window after its controls.
        auto *plain = new QWidget(&outer, Qt::Window);
        auto *plain_box = new QLineEdit(plain);
        auto *late = new QWidget(&outer);
        auto *late_box = new QLineEdit(late);
        late->setWindowFlags(Qt::Window);
        plain->show();
        late->show();
        QTest::keyClick(plain_box, Qt::Key_F1);
        QTest::keyClick(late_box, Qt::Key_F1);
        QVERIFY(outer_help.topics.empty());
    }

    void text_colours_leave_the_disabled_look_unless_asked()
    {
        QLabel label;
        const QColor disabled = label.palette().color(QPalette::Disabled, QPalette::WindowText);
        const QColor red = qt_colour(0x0000FF);
        QCOMPARE(red, QColor(255, 0, 0));
        set_text_colour(&label, red);
        QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), red);
        QCOMPARE(label.palette().color(QPalette::Inactive, QPalette::WindowText), red);
        QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), disabled);
        set_text_colour(&label, red, TextLooks::All);
        QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), red);
    }
};

QTEST_MAIN(TestFormWindow)
#include "test_form_window.moc"
