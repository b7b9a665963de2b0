/*
 * Checks the dialogs at two levels: the boxes made by the builder functions are inspected as plain
 * objects without being shown, while the blocking calls of QtDialogs are run for real and answered
 * from a zero-delay timer. Table-driven tests get their rows from the slot of the same name ending
 * in _data, which Qt Test runs first. The last two tests follow the override cursor, which belongs
 * to the whole application and not to one QtDialogs object, so a test has to leave it cleared for
 * the next.
 */
#include "platform/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace ee::platform;
// Makes the enums known to Qt's meta-type system, by which addColumn and QFETCH check that a table
// column holds the type asked for. The macro has to stand outside any namespace, hence the full
// names.
Q_DECLARE_METATYPE(ee::platform::Icon)
Q_DECLARE_METATYPE(ee::platform::Buttons)
Q_DECLARE_METATYPE(ee::platform::Answer)

class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void icons_data();
    void icons();
    void buttons_data();
    void buttons();
    void message_box_shows_title_and_text_as_given();
    void escape_gives_the_button_that_does_nothing_data();
    void escape_gives_the_button_that_does_nothing();
    void default_button_is_the_first_unless_named();
    void input_dialog_carries_prompt_title_and_default();
    void message_returns_the_clicked_button();
    void input_returns_the_typed_text_or_nothing();
    void busy_nests();
    void box_while_busy_shows_the_arrow();
};

void TestQtDialogs::icons_data()
{
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QMessageBox::Icon>("qt");
    QTest::newRow("stop") << Icon::Stop << QMessageBox::Critical;
    QTest::newRow("information") << Icon::Information << QMessageBox::Information;
    QTest::newRow("question") << Icon::Question << QMessageBox::Question;
    QTest::newRow("exclamation") << Icon::Exclamation << QMessageBox::Warning;
    QTest::newRow("none") << Icon::None << QMessageBox::NoIcon;
}

// The mapping is checked twice, once by the conversion alone and once by the icon a finished box
// carries, so a builder that passes over the conversion is noticed too.
void TestQtDialogs::icons()
{
    QFETCH(Icon, icon);
    QFETCH(QMessageBox::Icon, qt);
    QCOMPARE(qt_icon(icon), qt);
    auto box = make_message_box("EEVAULT", "x", icon, Buttons::Ok);
    QCOMPARE(box->icon(), qt);
}

void TestQtDialogs::buttons_data()
{
    QTest::addColumn<Buttons>("buttons");
    // The column is an int because one button is an enum value while two joined by | are a flags
    // value; as ints both fit one column and compare with standardButtons().
    QTest::addColumn<int>("qt");
    QTest::newRow("ok") << Buttons::Ok << int(QMessageBox::Ok);
    QTest::newRow("ok cancel") << Buttons::OkCancel << int(QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("yes no") << Buttons::YesNo << int(QMessageBox::Yes | QMessageBox::No);
}

void TestQtDialogs::buttons()
{
    QFETCH(Buttons, buttons);
    QFETCH(int, qt);
    auto box = make_message_box("EEVAULT", "x", Icon::Question, buttons);
    QCOMPARE(int(box->standardButtons()), qt);
}

// The line breaks, the double blank and the <b> are the point of this text: left to guess the
// format, Qt could take it for rich text and swallow the tag, so the box has to be set to
// PlainText.
void TestQtDialogs::message_box_shows_title_and_text_as_given()
{
    const std::string text =
        "The file EEVAULT.RAT cannot be located.  Path being searched is:\n\n/home/u/eevault/"
        "EEVAULT.RAT <b>";
    auto box = make_message_box("EEVAULT", text, Icon::Stop, Buttons::Ok);
    QCOMPARE(box->windowTitle(), QString("EEVAULT"));
    QCOMPARE(box->text(), QString::fromStdString(text));
    QCOMPARE(box->textFormat(), Qt::PlainText);
}

void TestQtDialogs::escape_gives_the_button_that_does_nothing_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
    QTest::newRow("ok cancel") << Buttons::OkCancel << Answer::Cancel;
    QTest::newRow("yes no") << Buttons::YesNo << Answer::No;
}

void TestQtDialogs::escape_gives_the_button_that_does_nothing()
{
    QFETCH(Buttons, buttons);
    QFETCH(Answer, answer);
    auto box = make_message_box("EEVAULT", "x", Icon::Question, buttons);
    // Two ways out of a box have to agree: the escape button, and NoButton as the result when no
    // button was pressed. For YesNo both give No; a box with Ok alone has nothing milder to offer,
    // so both give Ok.
    QCOMPARE(answer_of(box->standardButton(box->escapeButton()), buttons), answer);
    QCOMPARE(answer_of(QMessageBox::NoButton, buttons), answer);
}

void TestQtDialogs::input_dialog_carries_prompt_title_and_default()
{
    auto dlg = make_input_dialog("Enter the file name", "EEVAULT", "FAMILY.ASC");
    QCOMPARE(dlg->labelText(), QString("Enter the file name"));
    QCOMPARE(dlg->windowTitle(), QString("EEVAULT"));
    QCOMPARE(dlg->textValue(), QString("FAMILY.ASC"));
    QCOMPARE(dlg->inputMode(), QInputDialog::TextInput);
}

// The boxes are modal; a timer answers them once they are up.
static void when_modal(std::function<void(QWidget *)> act)
{
    // The timer fires when an event loop next runs, which is the nested loop of the modal dialog.
    // So this is called before the blocking call, and once for each dialog. The action is captured
    // by copy because this function has returned by the time it runs.
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        act(w);
    });
}

void TestQtDialogs::message_returns_the_clicked_button()
{
    QtDialogs d;
    // No is clicked first and Yes second on the same QtDialogs, so a fixed answer or one left over
    // from the earlier call fails one of the two checks.
    when_modal([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(d.message("EEVAULT", "Delete?", Icon::Question, Buttons::YesNo), Answer::No);
    when_modal([](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
    QCOMPARE(d.message("EEVAULT", "Delete?", Icon::Question, Buttons::YesNo), Answer::Yes);
}

void TestQtDialogs::default_button_is_the_first_unless_named()
{
    auto yes_no = make_message_box("EEVAULT", "x", Icon::Question, Buttons::YesNo);
    QCOMPARE(yes_no->standardButton(yes_no->defaultButton()), QMessageBox::Yes);
    // Naming No moves the default from Yes to No and leaves the escape button where it was, so
    // Enter and Escape now give the same answer.
    auto no =
        make_message_box("DELETE BOND RECORD", "x", Icon::Question, Buttons::YesNo, nullptr, Answer::No);
    QCOMPARE(no->standardButton(no->defaultButton()), QMessageBox::No);
    QCOMPARE(no->standardButton(no->escapeButton()), QMessageBox::No);
    // An answer the box has no button for leaves the first button the default.
    auto ok = make_message_box("EEVAULT", "x", Icon::Stop, Buttons::Ok, nullptr, Answer::No);
    QCOMPARE(ok->standardButton(ok->defaultButton()), QMessageBox::Ok);

    // Enter in the shown box presses the default button.
    QtDialogs d;
    // The key goes to the box and not to a button, so the answer depends on which button is the
    // default: No when it is named, Yes when nothing is.
    when_modal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    QCOMPARE(d.message("EEVAULT", "Delete?", Icon::Question, Buttons::YesNo, Answer::No), Answer::No);
    when_modal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
    QCOMPARE(d.message("EEVAULT", "Delete?", Icon::Question, Buttons::YesNo), Answer::Yes);
}

void TestQtDialogs::input_returns_the_typed_text_or_nothing()
{
    QtDialogs d;
    when_modal([](QWidget *w) {
        auto *dlg = qobject_cast<QInputDialog *>(w);
        QVERIFY(dlg);
        // The typed text differs from the offered "1995", which proves the result is read back
        // from the dialog and is not the default handed through.
        dlg->setTextValue("1996");
        dlg->accept();
    });
    QCOMPARE(d.input("Year", "EEVAULT", "1995"), std::optional<std::string>("1996"));
    // Cancelling gives an empty optional, not an empty string and not the default, so a caller can
    // tell it from a field the user has cleared.
    when_modal([](QWidget *w) { qobject_cast<QInputDialog *>(w)->reject(); });
    QCOMPARE(d.input("Year", "EEVAULT", "1995"), std::optional<std::string>());
}

// The depth runs 0, 1, 2, 1, 0. The wait cursor has to stay after the first release and go with
// the second, so that an inner busy stretch does not end the outer one.
void TestQtDialogs::busy_nests()
{
    QtDialogs d;
    QVERIFY(!QGuiApplication::overrideCursor());
    d.set_busy(true);
    d.set_busy(true);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    d.set_busy(false);
    QVERIFY(QGuiApplication::overrideCursor());
    d.set_busy(false);
    QVERIFY(!QGuiApplication::overrideCursor());
    d.set_busy(false); // one too many restores nothing of anybody else's
    QCOMPARE(d.busy_depth(), 0);
    {
        // The inner scope makes the destructor of BusyCursor run before the last check, which sees
        // that leaving the scope releases the cursor.
        BusyCursor busy(d);
        QCOMPARE(d.busy_depth(), 1);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestQtDialogs::box_while_busy_shows_the_arrow()
{
    QtDialogs d;
    BusyCursor busy(d);
    // The start value is a shape neither check expects, so the test cannot pass unless the timer
    // has run and read the cursor while the box was up.
    Qt::CursorShape shown = Qt::BlankCursor;
    when_modal([&shown](QWidget *w) {
        shown = QGuiApplication::overrideCursor()->shape();
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    d.message("EEVAULT", "Printing failed", Icon::Stop);
    QCOMPARE(shown, Qt::ArrowCursor);
    // The busy object is still alive here, so the wait cursor has to be back once the box has
    // closed.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
