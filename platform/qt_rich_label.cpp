#include "platform/qt_rich_label.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

namespace ee::platform {

RichLabel::RichLabel(QWidget *parent) : QLabel(parent)
{
    document_.setUndoRedoEnabled(false);
    document_.setDocumentMargin(0);
    document_.setDefaultFont(font());
    // Lines break only where the text breaks them, as in a label without word wrap.
    QTextOption lines = document_.defaultTextOption();
    lines.setWrapMode(QTextOption::ManualWrap);
    document_.setDefaultTextOption(lines);
}

void RichLabel::set_rich_text(const QString &html)
{
    if (html == html_)
        return;
    html_ = html;
    document_.setHtml(html);
    document_.setTextWidth(-1);
    hint_ = QSize();
    updateGeometry();
    update(contentsRect());
}

QRect RichLabel::document_rect() const
{
    QRect r = contentsRect();
    if (frameWidth() > 0)
        r.setLeft(r.left() + fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
    return r;
}

QSize RichLabel::sizeHint() const
{
    if (!hint_.isValid()) {
        // As a framed QLabel: the document at its natural width, a whole "x" of indent
        // beside it, and the contents margins.
        const qreal width = document_.textWidth();
        document_.setTextWidth(-1);
        const QSizeF natural = document_.size();
        if (width >= 0)
            document_.setTextWidth(width);
        const QMargins m = contentsMargins();
        const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) : 0;
        hint_ = QSize(int(std::ceil(natural.width())) + indent + m.left() + m.right(),
                      int(std::ceil(natural.height())) + m.top() + m.bottom());
    }
    return hint_;
}

QSize RichLabel::minimumSizeHint() const
{
    return sizeHint(); // a text that does not wrap needs all of it
}

void RichLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event); // the frame
    const QRect r = document_rect();
    if (document_.textWidth() != r.width())
        document_.setTextWidth(r.width());
    // Centred in its height, as a label's text is.
    const qreal height = document_.size().height();
    const qreal top = r.y() + std::max((r.height() - height) / 2, qreal(0));
    const QRect at = QRectF(r.x(), top, r.width(), r.height()).toAlignedRect();

    QStyleOption opt;
    opt.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
    QPainter painter(this);
    painter.translate(at.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), at.size()));
    document_.documentLayout()->draw(&painter, context);
}

void RichLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        document_.setDefaultFont(font());
        hint_ = QSize();
        updateGeometry();
    }
}

} // namespace ee::platform
