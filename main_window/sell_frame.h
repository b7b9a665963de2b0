#pragma once

// The sell data of the main window, the frame sell_picture: a bond's sell month and year,
// its purchase price, its sell price and its interest. While the frame takes typing,
// leaving the month or the year fills in the price and interest the table gives for that
// date, and leaving the price works out the interest; an entry refused on leaving its box
// goes to the window's refusal handler.

#include "core/program.h"
#include "main_window/maintenance.h"

#include <QGroupBox>

#include <array>
#include <functional>
#include <string>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace ee {

class SellFrame : public QGroupBox {
public:
    using Refusal = std::function<void(const std::string &message, maint::Field box, bool beep)>;

    explicit SellFrame(QWidget *parent);
    // The program whose table values the sale, and where refusals go: given once, as soon
    // as the frame is made.
    void attach(Program &program, Refusal on_refused);

    void show_sale(const Bond &b);                      // a sold bond's sale, as stored
    void start_sale(const std::string &purchase_price); // empty boxes for a new sale
    void set_editable(bool editable);                   // month, year and price take typing
    void read_into(maint::Entry &e) const;              // the three boxes' texts
    QLineEdit *box(maint::Field f) const;               // the box of a sell entry; else nullptr
    // The entries two to a row, where the window is narrow; else one.
    void set_two_columns(bool two);
    // The width of the entries one to a row: the least they take, or what they ask for.
    int one_column_width(bool asked) const;

    QLabel *label5 = nullptr; // "Sell Data:"
    QLineEdit *sell_month = nullptr;
    QLineEdit *sell_year = nullptr;
    QLineEdit *sell_buy_price = nullptr;
    QLineEdit *sell_price = nullptr;
    QLineEdit *sell_interest = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void left(QObject *box);

    Program *program_ = nullptr;
    Refusal on_refused_;
    QGridLayout *grid_ = nullptr;
    std::array<std::pair<QLabel *, QLineEdit *>, 5> rows_{}; // each box with its caption
    bool two_columns_ = false;
};

} // namespace ee
