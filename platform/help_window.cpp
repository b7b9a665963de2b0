/*
 * Shows help pages in a window with its own navigation buttons. show_page sets the folder and the
 * page, the browser keeps the history, and its signals drive the button states and the window
 * title.
 */
#include "platform/help_window.h"

#include "platform/help_locator.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ee::platform {

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("help_window");
    setWindowTitle("EEVAULT Help");
    resize(760, 620);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("help_browser");
    browser_->setOpenLinks(true);
    // Links to the web go to the desktop's browser; links between help pages stay here.
    browser_->setOpenExternalLinks(true);

    contents_ = new QPushButton("&Contents", this);
    contents_->setObjectName("help_contents");
    back_ = new QPushButton("&Back", this);
    back_->setObjectName("help_back");
    forward_ = new QPushButton("&Forward", this);
    forward_->setObjectName("help_forward");
    // The shortcut letter is l because Contents already uses C.
    auto *close = new QPushButton("C&lose", this);
    close->setObjectName("help_close");
    // There is no history yet; the browser's availability signals below enable these buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    // Reads dir_ at the time of the click, so it opens the contents of the folder last passed to
    // show_page.
    connect(contents_, &QPushButton::clicked, this, [this] { show_page(dir_, help_page_name(0)); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    // Covers followed links and Back or Forward as well as show_page, so the title matches the
    // page however it was reached.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::update_title);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::show_page(const std::filesystem::path &dir, const std::string &page)
{
    dir_ = dir;
    // Set before the source, because the page may name other files that are looked up in this
    // folder while it loads.
    browser_->setSearchPaths({QString::fromStdString(dir.string())});
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString((dir / page).string())));
}

QString HelpWindow::current_page() const
{
    // Gives the file name without its folder, and an empty string before a page is shown.
    return browser_->source().fileName();
}

void HelpWindow::update_title()
{
    const QString title = browser_->documentTitle();
    // A page without a title gets the plain window title, with no dash left hanging.
    setWindowTitle(title.isEmpty() ? QString("EEVAULT Help") : "EEVAULT Help - " + title);
}

} // namespace ee::platform
