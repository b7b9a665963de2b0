/*
 * Checks the help from topic number to page on screen, and then the help pages themselves. Page
 * naming and the folder search are tested as plain functions. The window tests run on a temporary
 * folder that is filled afresh before each test with a contents page and a page for topic 30, and
 * messages go to scripted dialogs that answer in the user's place. The last three tests open no
 * window: they read the HTML files of the source help folder and check that topics, links and
 * control captions agree with them.
 */
#include "platform/help_locator.h"
#include "platform/qt_help.h"
#include "platform/testing/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace ee::platform;

namespace {

std::filesystem::path source_help()
{
    // The path is a macro that the build has to define for this test.
    return EEVAULT_TEST_HELP_DIR;
}

} // namespace

class TestQtHelp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void page_names_data();
    void page_names();
    void search_path_order();
    void first_folder_with_the_contents_wins();
    void opens_the_page_of_the_topic();
    void links_and_contents_button_move_between_pages();
    void missing_help_folder_is_a_message_naming_the_folders();
    void missing_topic_page_shows_the_contents();
    void help_window_is_reused();
    void every_topic_has_a_page();
    void every_link_of_the_help_leads_somewhere();
    void each_page_names_the_controls_of_its_window();

private:
    std::filesystem::path dir() const { return tmp->path().toStdString(); }
    // A pointer, so that init() can put a new folder in its place; the old one is then deleted
    // with its files. dir() dereferences it and so works only once init() has run.
    std::unique_ptr<QTemporaryDir> tmp;
    ScriptedDialogs dialogs;
};

// Qt Test calls this before each test function and each data row. When a check in here fails, the
// test that follows is not run.
void TestQtHelp::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    dialogs.reset();
    ee::test::write_text(dir() / "index.html", "<html><head><title>Contents</title></head><body>"
                                               "<a href=\"topic-30.html\">Main window</a></body></html>");
    // The title and the word Bonds are what opens_the_page_of_the_topic() looks for in the window,
    // so they change together.
    ee::test::write_text(dir() / "topic-30.html",
                         "<html><head><title>Main window</title></head><body><p>Bonds</p></body></html>");
}

void TestQtHelp::page_names_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    // Topic 0 is the contents page, the one row here whose file name does not carry its number.
    QTest::newRow("contents") << 0 << "index.html";
    QTest::newRow("main window") << 30 << "topic-30.html";
    QTest::newRow("user options") << 90 << "topic-90.html";
}

void TestQtHelp::page_names()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    QCOMPARE(QString::fromStdString(help_page_name(topic)), page);
}

void TestQtHelp::search_path_order()
{
    // The order is the folder given first, then the installed one, then the source tree's. The
    // installed one is found from the program's folder: /usr/local/bin leads to
    // /usr/local/share/eevault/help.
    const auto p = help_search_path("/opt/help", "/usr/local/bin", "/src/help");
    QCOMPARE(p.size(), std::size_t(3));
    QCOMPARE(p[0], std::filesystem::path("/opt/help"));
    QCOMPARE(p[1], std::filesystem::path("/usr/local/share/eevault/help"));
    QCOMPARE(p[2], std::filesystem::path("/src/help"));
    // A folder that is not given adds no entry, so one candidate is left in each of these two
    // calls.
    QCOMPARE(help_search_path("", "", "/src/help").size(), std::size_t(1));
    QCOMPARE(help_search_path(nullptr, "/bin", "").size(), std::size_t(1));
}

void TestQtHelp::first_folder_with_the_contents_wins()
{
    const std::filesystem::path empty = dir() / "empty";
    std::filesystem::create_directory(empty);
    // A folder counts only if it holds index.html. The first candidate does not exist and the
    // second exists without a contents page, so the third is taken.
    QCOMPARE(find_help_dir({dir() / "absent", empty, dir()}), std::optional(dir()));
    QCOMPARE(find_help_dir({empty}), std::nullopt);
}

void TestQtHelp::opens_the_page_of_the_topic()
{
    QtHelp help(dialogs, nullptr, {dir()});
    help.show(30);
    QVERIFY(dialogs.asked.empty());
    QVERIFY(help.window());
    QCOMPARE(help.window()->objectName(), QString("help_window"));
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.window()->current_page(), QString("topic-30.html"));
    QVERIFY(help.window()->browser()->toPlainText().contains("Bonds"));
    // The part after the dash is the title element of the page shown.
    QCOMPARE(help.window()->windowTitle(), QString("EEVAULT Help - Main window"));
}

void TestQtHelp::links_and_contents_button_move_between_pages()
{
    QtHelp help(dialogs, nullptr, {dir()});
    help.show(0);
    HelpWindow *w = help.window();
    QVERIFY(w);
    // Takes the place of a click on the contents page's link. The browser puts the move in its
    // history, which gives the Back button somewhere to go.
    w->browser()->setSource(QUrl("topic-30.html"));
    QCOMPARE(w->current_page(), QString("topic-30.html"));
    auto *back = w->findChild<QPushButton *>("help_back");
    QVERIFY(back && back->isEnabled());
    back->click();
    QCOMPARE(w->current_page(), QString("index.html"));
    // Leaves the contents page again, so that the contents button has a move to make.
    help.show(30);
    w->findChild<QPushButton *>("help_contents")->click();
    QCOMPARE(w->current_page(), QString("index.html"));
}

void TestQtHelp::missing_help_folder_is_a_message_naming_the_folders()
{
    const std::filesystem::path a = dir() / "nowhere", b = dir() / "neither";
    QtHelp help(dialogs, nullptr, {a, b});
    // The answer is queued before show(), because the message is asked during that call.
    dialogs.expect_message(Answer::Ok);
    help.show(30);
    QCOMPARE(dialogs.unexpected(), std::vector<std::string>());
    QCOMPARE(dialogs.asked.size(), std::size_t(1));
    const Question &q = dialogs.last();
    QCOMPARE(QString::fromStdString(q.title), QString("EEVAULT"));
    QCOMPARE(q.icon, Icon::Stop);
    QVERIFY(q.text.starts_with("The help file index.html cannot be found."));
    QVERIFY(q.text.find(a.string()) != std::string::npos);
    QVERIFY(q.text.find(b.string()) != std::string::npos);
    // With no folder found there is nothing to display, so no window is made.
    QVERIFY(!help.window());
}

void TestQtHelp::missing_topic_page_shows_the_contents()
{
    QtHelp help(dialogs, nullptr, {dir()});
    dialogs.expect_message(Answer::Ok);
    // The folder has a contents page but none for topic 47: one message names the missing page,
    // and the contents open in its place.
    help.show(47);
    QCOMPARE(dialogs.asked.size(), std::size_t(1));
    QVERIFY(dialogs.last().text.find("topic-47.html") != std::string::npos);
    QVERIFY(help.window());
    QCOMPARE(help.window()->current_page(), QString("index.html"));
}

void TestQtHelp::help_window_is_reused()
{
    // Declared before help and so destroyed after it. The other way round, Qt would delete the
    // help window, a child of owner, while help still existed.
    QWidget owner;
    QtHelp help(dialogs, &owner, {dir()});
    help.show(0);
    HelpWindow *first = help.window();
    help.show(30);
    QCOMPARE(help.window(), first);
    QCOMPARE(first->parentWidget(), &owner);
    // It has a parent and is still a window of its own, not a part drawn inside owner.
    QVERIFY(first->isWindow());
}

void TestQtHelp::every_topic_has_a_page()
{
    const auto found = find_help_dir({source_help()});
    QVERIFY(found.has_value());
    for (int topic : kHelpTopics) {
        const auto page = source_help() / help_page_name(topic);
        QVERIFY2(std::filesystem::is_regular_file(page), page.c_str());
        QFile f(QString::fromStdString(page.string()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY2(html.contains("<title>"), page.c_str());
        QVERIFY2(html.contains("charset=\"utf-8\"", Qt::CaseInsensitive), page.c_str());
        // The contents lead to every topic.
        if (topic != 0) {
            QFile index(QString::fromStdString((source_help() / "index.html").string()));
            QVERIFY(index.open(QIODevice::ReadOnly));
            // Looks for the bare file name, such as topic-30.html, anywhere in the contents page's
            // bytes.
            QVERIFY2(index.readAll().contains(QByteArray::fromStdString(help_page_name(topic))),
                     page.c_str());
        }
    }
}

void TestQtHelp::every_link_of_the_help_leads_somewhere()
{
    // Group 1 is the file and group 2 the anchor with its #: "topic-30.html#sell" gives
    // "topic-30.html" and "#sell". A colon is not allowed in the file part, so addresses with a
    // scheme do not match and are left unchecked.
    static const QRegularExpression href(R"re(href="([^"#:]*)(#[^"]*)?")re");
    static const QRegularExpression anchor(R"re((?:id|name)="([^"]+)")re");
    const QDir help(QString::fromStdString(source_help().string()));
    QMap<QString, QSet<QString>> anchors;
    QMap<QString, QString> pages;
    // Every page is read before any link is followed, since a link may point to an anchor of a
    // page later in the list.
    for (const QString &name : help.entryList({"*.html"}, QDir::Files)) {
        QFile f(help.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        pages[name] = QString::fromUtf8(f.readAll());
        for (auto m = anchor.globalMatch(pages[name]); m.hasNext();)
            anchors[name].insert(m.next().captured(1));
    }
    // Without this, an empty folder would pass, as the loops would have nothing to check.
    QVERIFY(pages.size() >= 10);
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        for (auto m = href.globalMatch(it.value()); m.hasNext();) {
            const auto match = m.next();
            // A link with no file part, such as "#sell", points into the page it stands in.
            const QString target = match.captured(1).isEmpty() ? it.key() : match.captured(1);
            const QString where = it.key() + " -> " + match.captured(0);
            QVERIFY2(help.exists(target), qPrintable(where));
            // mid(1) drops the # before the lookup. A target that is not an HTML page only has to
            // exist.
            if (!match.captured(2).isEmpty() && target.endsWith(".html"))
                QVERIFY2(anchors[target].contains(match.captured(2).mid(1)), qPrintable(where));
        }
    }
}

// A window's page explains the controls a user meets there: each caption below stands in the
// page's text (tags and line breaks aside).
void TestQtHelp::each_page_names_the_controls_of_its_window()
{
    const struct {
        const char *page;
        QStringList captions;
    } cases[] = {
        {"index.html", {"Series I", "savings notes", "Ctrl+O", "Ctrl+Q", "Ctrl+Z", "tip"}},
        {"topic-30.html", {"SERIES", "ADD", "CHANGE", "DELETE", "SELL", "Undo", "yield", "Next accrual"}},
        {"topic-40.html", {"GO", "print preview", "Save as PDF"}},
        {"topic-41.html", {"Filter", "Copy", "stopped earning"}},
        {"topic-48.html", {"MONTH", "YEAR", "AMOUNT", "CALC", "Print", "print preview"}},
        {"topic-60.html", {"Location", "Non-Stop", "Continue", "Reselect From File", "Dates", "Series", "QIF",
                           "GBonds", "skipped"}},
        {"topic-65.html", {"UPDATE RATES", "SAVE FILE", "CANCEL UPDATE", "Audit", "Import Treasury File",
                           "Update from the Treasury", "read-only"}},
        {"topic-67.html", {"Add", "Remove", "Save", "Series I"}},
        {"topic-70.html", {"Interface", "EXPORT", "Save Settings", "Clear", "GnuCash", "KMyMoney",
                           "GBonds Inventory", "Share values"}},
        {"topic-80.html", {"Browse", "Backup data files only", "Backup data and program files", "BACKUP"}},
        {"topic-90.html", {"Auto Advance", "Owner Information", "Look for New Values at Start-up", "NEXT",
                           "BACK", "CANCEL", "Assign Owners"}},
    };
    static const QRegularExpression tag("<[^>]*>");
    static const QRegularExpression blanks("\\s+");
    for (const auto &c : cases) {
        QFile f(QString::fromStdString((source_help() / c.page).string()));
        QVERIFY2(f.open(QIODevice::ReadOnly), c.page);
        // Tags go without leaving a blank, so "Save <b>as</b> PDF" reads "Save as PDF"; then each
        // run of blanks becomes one space, so a caption broken over two lines is found. Entities
        // stay as written, and the search minds upper and lower case.
        QString text = QString::fromUtf8(f.readAll()).remove(tag).replace(blanks, " ");
        for (const QString &caption : c.captions)
            QVERIFY2(text.contains(caption), qPrintable(QString(c.page) + ": " + caption));
    }
}

QTEST_MAIN(TestQtHelp)
#include "test_qt_help.moc"
