#pragma once

// A label of rich text that lays its text out once. QLabel lays a rich text out anew each
// time its size is asked for (the main window's period banner, a small table, took as many
// instructions at start-up as the rest of the window's own controls together). This label
// keeps one document, lays it out for its size hint and again only when its width changes,
// and paints and sizes itself exactly as a QLabel of the same text, alignment, frame and
// margins (left alignment, no word wrap, no margin or indent of its own).

#include <QLabel>
#include <QTextDocument>

namespace ee::platform {

class RichLabel : public QLabel {
public:
    explicit RichLabel(QWidget *parent = nullptr);

    // The label's rich text; QLabel::text() stays empty.
    void set_rich_text(const QString &html);
    const QString &rich_text() const { return html_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where the document is drawn: the contents rectangle less the indent QLabel gives a
    // framed label, half an "x" on the left.
    QRect document_rect() const;

    QString html_;
    mutable QTextDocument document_; // laid out anew only when the width it is asked for changes
    mutable QSize hint_; // the size hint, once worked out for the text and font
};

} // namespace ee::platform
