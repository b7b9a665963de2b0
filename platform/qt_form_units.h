#pragma once

// The units every window's form is laid out in: twips, 15 to a pixel for a system font 13
// pixels high. Today's desktop fonts are larger, so every position and size grows with the
// font, and the captions still fit their controls.

#include <QFont>
#include <QFontMetricsF>
#include <QRect>

#include <algorithm>

namespace ee::platform {

class FormUnits {
public:
    explicit FormUnits(const QFont &font) : scale_(std::max(1.0, QFontMetricsF(font).height() / 13.0)) {}

    int px(int twips) const { return qRound(twips * scale_ / 15.0); }
    QRect rect(int left, int top, int width, int height) const
    {
        return {px(left), px(top), px(width), px(height)};
    }

private:
    double scale_;
};

} // namespace ee::platform
