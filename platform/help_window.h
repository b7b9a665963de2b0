#pragma once

#include <QWidget>

#include <filesystem>

class QPushButton;
class QTextBrowser;

namespace ee::platform {

// The program's help: a browser over the HTML help pages, with contents, back and
// forward buttons. It is a window of its own, so the user can keep it open beside the
// window being explained.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page of the help folder; links between pages are followed inside the window.
    void show_page(const std::filesystem::path &dir, const std::string &page);
    QTextBrowser *browser() const { return browser_; }
    // The page shown, a file name such as "topic-30.html".
    QString current_page() const;

private:
    void update_title();

    QTextBrowser *browser_;
    QPushButton *contents_;
    QPushButton *back_;
    QPushButton *forward_;
    std::filesystem::path dir_;
};

} // namespace ee::platform
