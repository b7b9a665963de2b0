/*
 * Renders the same rich text in a RichLabel and in a QLabel and requires equal size hints and
 * equal pixels, so the QLabel is the expected value and no image is stored. banner() builds the
 * HTML, dress() gives both widgets the same frame, margins and size, and grabbed() turns a widget
 * into an image. The text must be set before dress(), which sizes the widget from the hint of the
 * text it holds. A second test follows the text and the size hint through a new text and a larger
 * font.
 */
#include "platform/qt_rich_label.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QtTest>

using ee::platform::RichLabel;

namespace {

// The period banner's table, as the main window writes it.
QString banner(const char *start, int start_year, const char *end, int end_year)
{
    auto line = [](const char *words, const char *month, int year) {
        return QString("<tr><td>%1</td><td width=\"12\"></td><td>%2,&nbsp;%3</td></tr>").arg(words, month).arg(year);
    };
    return QString("<table cellspacing=\"0\" cellpadding=\"1\"><tr><td colspan=\"3\"><b>Current redemption "
                   "values</b></td></tr>") +
           line("starting with", start, start_year) + line("thru", end, end_year) + "</table>";
}

template <class L> void dress(L &l)
{
    l.setFrameShape(QFrame::StyledPanel);
    l.setContentsMargins(8, 4, 8, 4);
    // Comes last because the size hint depends on the frame and margins set above.
    l.resize(l.sizeHint());
}

QImage grabbed(QWidget &w)
{
    return w.grab().toImage();
}

} // namespace

class TestRichLabel : public QObject {
    Q_OBJECT

private slots:
    // Every period the banner can show, each font weight of it: the same size and the same
    // pixels as a QLabel showing the same text.
    void paints_as_a_label_of_the_same_text()
    {
        const char *months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        for (int year : {1995, 2020}) {
            for (int m = 0; m < 12; ++m) {
                // The period ends five months after it starts: m = 9 gives OCT to index 14 % 12 =
                // 2, MAR, and as 14 >= 12 the end year is year + 1.
                const QString html = banner(months[m], year, months[(m + 5) % 12], m + 5 >= 12 ? year + 1 : year);
                QLabel reference;
                reference.setTextFormat(Qt::RichText);
                reference.setText(html);
                dress(reference);
                RichLabel label;
                label.set_rich_text(html);
                dress(label);
                QCOMPARE(label.sizeHint(), reference.sizeHint());
                QCOMPARE(label.minimumSizeHint(), reference.minimumSizeHint());
                QVERIFY2(grabbed(label) == grabbed(reference), qPrintable(html));
                // Wider than it needs, and in another colour, as a window may show it.
                for (QWidget *w : {static_cast<QWidget *>(&reference), static_cast<QWidget *>(&label)}) {
                    w->resize(w->sizeHint() + QSize(40, 20));
                    QPalette pal = w->palette();
                    pal.setColor(QPalette::WindowText, Qt::darkRed);
                    w->setPalette(pal);
                }
                QVERIFY2(grabbed(label) == grabbed(reference), qPrintable(html));
            }
        }
    }

    void keeps_its_text_and_answers_a_new_one()
    {
        RichLabel label;
        label.set_rich_text(banner("MAY", 1995, "OCT", 1995));
        const QSize before = label.sizeHint();
        QVERIFY(label.rich_text().contains("MAY"));
        // The text is read back with rich_text(); text() stays empty after set_rich_text().
        QVERIFY(label.text().isEmpty());
        label.set_rich_text("<b>A much longer line of text than the banner's</b>");
        QVERIFY(label.sizeHint() != before);
        QFont f = label.font();
        f.setPointSizeF(f.pointSizeF() * 2);
        // Taken after the second text, so only the font differs in the last check.
        const QSize small = label.sizeHint();
        label.setFont(f);
        QVERIFY(label.sizeHint().width() > small.width());
    }
};

QTEST_MAIN(TestRichLabel)
#include "test_qt_rich_label.moc"
